#pragma once
#include <memory>
#include <string_view>

#include "engine/core/game.h"

namespace farm {

// A scene that fails to load mid-game (a button leads to a broken file) leaves
// the game in the old scene with one log line; this makes that line carry every
// fault of the file, not only the first, since they are what a scene author
// has to fix. The first load's SceneDataError passes through untouched, for the
// caller to print and stop.
class AllFaultsProvider : public SceneProvider {
 public:
  explicit AllFaultsProvider(SceneProvider& inner) : inner_(inner) {}

  std::unique_ptr<Scene> load(std::string_view sceneName, Platform& platform) override;

 private:
  SceneProvider& inner_;
  bool loadedOnce_ = false;
};

}  // namespace farm
