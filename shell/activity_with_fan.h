#pragma once
#include "shell/activity_controls.h"

namespace farm {

// The activity controls plus the fan of the cow and sheep yards: "fan", their
// own last button, runs the fan for 2 s. Every press asks for its own stop;
// the first one to run stops the fan.
class ActivityWithFan : public ActivityControls {
 public:
  Ref<GameObject> fan1;  // the fan at rest
  Ref<GameObject> fan2;  // the fan running

  void OnBtnSetting() {
    runControls();
    if (ui().pressedControlName() != "fan") return;
    fan1->setActive(false);
    fan2->setActive(true);
    invoke("Fan1GTetFalse", 2.0f);
  }

  void Fan1GTetFalse() {
    fan1->setActive(true);
    fan2->setActive(false);
  }

  // The fan's two fields and the two named methods, for either class.
  template <class S>
  static void declareFan(ScriptClassBuilder<S>& c) {
    c.field("fan1", static_cast<Ref<GameObject> S::*>(&ActivityWithFan::fan1))
        .field("fan2", static_cast<Ref<GameObject> S::*>(&ActivityWithFan::fan2))
        .method("OnBtnSetting", static_cast<void (S::*)()>(&ActivityWithFan::OnBtnSetting))
        .method("Fan1GTetFalse", static_cast<void (S::*)()>(&ActivityWithFan::Fan1GTetFalse));
  }

 protected:
  using ActivityControls::ActivityControls;
};

}  // namespace farm
