#pragma once
#include "shell/activity_with_fan.h"

namespace farm {

// The sheep yard. For now: the shared controls and the fan, which runs for
// 2 s after each press of "fan".
class SheepScene : public ActivityWithFan {
 public:
  SheepScene() : ActivityWithFan({.reloadScene = scenes::kSheepYard}) {}
};

const ScriptClass& sheepSceneClass();

}  // namespace farm
