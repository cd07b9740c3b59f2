#pragma once
#include <filesystem>
#include <string>

#include "engine/data/game_config.h"
#include "engine/data/scene_loader.h"
#include "shell/ad_layer.h"
#include "shell/demo_ad_source.h"

namespace farm {

struct GamePaths {
  std::filesystem::path data;
  std::filesystem::path assets;
};

// What every way of running the game shares: the script classes, the scene
// data, the configuration and the advertising layer that outlives every scene.
class GameSession {
 public:
  // Configuration faults and notes go to `log`; a bad file keeps its defaults.
  GameSession(const GamePaths& paths, const LogSink& log, const AdPresenter& presenter);

  SceneProvider& scenes() { return loader_; }
  SceneLoader& loader() { return loader_; }
  AdLayer& ads() { return ads_; }
  const GameConfig& config() const { return config_; }
  const ScriptRegistry& registry() const { return registry_; }

 private:
  ScriptRegistry registry_;
  SceneLoader loader_;
  GameConfig config_;
  AdLayer ads_;
};

}  // namespace farm
