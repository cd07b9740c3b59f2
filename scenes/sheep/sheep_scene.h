#pragma once
#include "shell/activity_controls.h"

namespace farm {

// The sheep yard. For now: the shared controls and the fan, which runs for
// 2 s after each press of "fan".
class SheepScene : public ActivityControls {
 public:
  SheepScene() : ActivityControls({.reloadScene = scenes::kSheepYard}) {}

  Ref<GameObject> fan1;  // the fan at rest
  Ref<GameObject> fan2;  // the fan running

  void OnBtnSetting();
  void Fan1GTetFalse();
};

const ScriptClass& sheepSceneClass();

}  // namespace farm
