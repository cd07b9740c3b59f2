/*
 * Passes each load to the inner provider and, once one has succeeded, turns a later SceneDataError
 * into a runtime_error whose text counts the faults and lists each on an indented line.
 */
#include "app/all_faults_provider.h"

#include <stdexcept>
#include <string>

#include "engine/data/scene_data_error.h"

namespace farm {

std::unique_ptr<Scene> AllFaultsProvider::load(std::string_view sceneName, Platform& platform) {
  try {
    auto scene = inner_.load(sceneName, platform);
    loadedOnce_ = true;
    return scene;
  } catch (const SceneDataError& e) {
    if (!loadedOnce_) throw;
    std::string lines = std::to_string(e.faults().size()) + " fault(s)";
    for (const auto& fault : e.faults()) lines += "\n  " + fault.line();
    throw std::runtime_error(lines);
  }
}

}  // namespace farm
