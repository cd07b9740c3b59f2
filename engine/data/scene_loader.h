#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/data/scene_data_error.h"
#include "platform/script_class.h"
#include "platform/services.h"

namespace farm {

// Builds scenes from data/scenes/<name>.json: reads the file into definitions,
// checks all of it, and builds only a scene with no faults at all.
class SceneLoader : public SceneProvider {
 public:
  SceneLoader(std::filesystem::path dataDir, std::filesystem::path assetsDir, const ScriptRegistry& registry);

  // Throws SceneDataError carrying every fault found.
  std::unique_ptr<Scene> load(std::string_view sceneName, Platform& platform) override;
  // Every fault of one scene, building nothing.
  std::vector<LoadFault> check(std::string_view sceneName) const;
  // Every data/scenes/*.json, by scene name, sorted.
  std::vector<std::string> sceneNames() const;

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path assetsDir_;
  const ScriptRegistry& registry_;
  std::unordered_map<std::string, float> clipLengths_;  // read once per clip, kept across loads
};

// `farmplay --validate`: every scene file and the config files, every fault.
std::vector<LoadFault> validateAll(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
                                   const ScriptRegistry& registry);

}  // namespace farm
