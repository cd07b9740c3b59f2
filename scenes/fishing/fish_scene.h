#pragma once
// The fishing scene. The child presses the fishing button and the hook runs
// its cast for 4 s; the first swinging fish it touches leaves the water and
// hangs on the hook. The button stays unusable until that fish is carried to
// the bucket (Fish1), so one fish waits on the hook at a time.
#include "shell/activity_controls.h"

namespace farm {

class FishScene : public ActivityControls<Script> {
 public:
  FishScene() : ActivityControls({.reloadScene = scenes::kFishing}) {}

  RefArray<GameObject> swingingfish;  // element N-1 is the fish the hook takes at "fishN"
  RefArray<GameObject> hookfish;      // element N-1 hangs on the hook after "fishN" was caught
  Ref<GameObject> hook;               // carries the cast's animator
  Ref<GameObject> btn;                // the fishing button
  // popup, popup1, sound, musicOff, volume, layer: ActivityControls

  void onContact(GameObject& other) override;

  void OnBtnSetting() { runControls(); }
  void OnbtnFishing();
  void HookGetFalse();
  void HookGetTrue();
  // Fish1GetTrue ... Fish7GetTrue: the swinging fish `number` is back, and so is the hook's collider.
  void fishGetTrue(int number);
  // The hook's contact with "fishN", N = `number`.
  void catchFish(int number);
};

const ScriptClass& fishSceneClass();

}  // namespace farm
