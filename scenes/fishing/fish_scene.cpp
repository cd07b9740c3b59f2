#include "scenes/fishing/fish_scene.h"

namespace farm {

const ScriptClass& fishSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<FishScene> c("FishScene");
    ActivityControls::declare(c);
    c.method("OnBtnSetting", &FishScene::OnBtnSetting);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
