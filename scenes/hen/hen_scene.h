#pragma once
#include "shell/activity_controls.h"

namespace farm {

// The hen house. For now: the shared controls of an activity scene.
class HENSCENE : public ActivityControls {
 public:
  HENSCENE() : ActivityControls({.reloadScene = scenes::kHenHouse}) {}

  void OnBtnSetting() { runControls(); }
};

const ScriptClass& henSceneClass();

}  // namespace farm
