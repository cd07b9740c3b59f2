/*
 * Forwards each load and rethrows a SceneDataError unchanged; once a load has succeeded, the
 * faults are logged first if a sink is set.
 */
#include "app/fault_logging_provider.h"

#include "engine/data/scene_data_error.h"

namespace farm {

std::unique_ptr<Scene> FaultLoggingProvider::load(std::string_view sceneName, Platform& platform) {
  try {
    auto scene = inner_.load(sceneName, platform);
    loadedOnce_ = true;
    return scene;
  } catch (const SceneDataError& e) {
    if (loadedOnce_ && log_)
      for (const auto& fault : e.faults()) log_(fault.line());
    throw;
  }
}

}  // namespace farm
