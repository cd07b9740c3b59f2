#include "scenes/hen/hen_scene.h"

namespace farm {

const ScriptClass& henSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<HENSCENE> c("HENSCENE");
    ActivityControls::declare(c);
    c.method("OnBtnSetting", &HENSCENE::OnBtnSetting);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
