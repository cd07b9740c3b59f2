#pragma once
#include "shell/activity_controls.h"

namespace farm {

// The fishing scene. For now: the shared controls of an activity scene.
class FishScene : public ActivityControls {
 public:
  FishScene() : ActivityControls({.reloadScene = scenes::kFishing}) {}

  void OnBtnSetting() { runControls(); }
};

const ScriptClass& fishSceneClass();

}  // namespace farm
