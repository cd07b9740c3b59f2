#pragma once
// The hen house. The child drags the brown hens ("hen1") into the nests, where
// a resting hen and an egg appear, and the white hens to the trough "line1".
// An egg let go falls; on the floor "limit" it breaks and is gone 2 s later,
// and an egg that touches one of the characters goes to that character. One
// class sits on every hen, every egg and the control holder; its object's name
// picks the rules that apply.
#include "interaction/drag_steps.h"
#include "shell/activity_controls.h"

namespace farm {

class HENSCENE : public ActivityControls<ReturningScript> {
 public:
  HENSCENE() : ActivityControls({.reloadScene = scenes::kHenHouse}) {}

  RefArray<GameObject> NestHen;  // element n-1: the hen resting on "nest<n>"
  RefArray<GameObject> Hen;      // the hens shown on "line1"
  RefArray<GameObject> NestEgg;  // element n-1: the egg in "nest<n>"
  RefArray<GameObject> parent;   // element n-1: an egg's holder at "character<n>"
  // popup, popup1, sound, musicOff, volume, layer: ActivityControls

  void start() override;
  void onDrag() override;
  void onEndDrag() override;
  void onContact(GameObject& other) override;

  void OnBtnSetting() { runControls(); }
  void BoxColliderGetTrue();
  void EggGEtFalse();

 private:
  struct Tables;

  void breakEgg();
  void settleOnNest(int nest);
  void settleOnLine(int element);
  void handTo(int holder);
};

const ScriptClass& henSceneClass();

}  // namespace farm
