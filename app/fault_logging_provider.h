#pragma once
#include <memory>
#include <string_view>

#include "engine/core/game.h"

namespace farm {

// Puts every fault line of a scene that fails to load mid-game into the log:
// the game itself stays in the old scene and says so in one line, but the
// lines are what tell a scene author what to fix. The first load is left to
// the caller, which prints the faults and stops.
class FaultLoggingProvider : public SceneProvider {
 public:
  FaultLoggingProvider(SceneProvider& inner, LogSink log) : inner_(inner), log_(std::move(log)) {}

  std::unique_ptr<Scene> load(std::string_view sceneName, Platform& platform) override;

 private:
  SceneProvider& inner_;
  LogSink log_;
  bool loadedOnce_ = false;
};

}  // namespace farm
