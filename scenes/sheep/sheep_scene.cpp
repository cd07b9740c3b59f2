#include "scenes/sheep/sheep_scene.h"

namespace farm {

void SheepScene::OnBtnSetting() {
  runControls();
  // Every press asks for its own stop; the first one to run stops the fan.
  if (ui().pressedControlName() == "fan") {
    fan1->setActive(false);
    fan2->setActive(true);
    invoke("Fan1GTetFalse", 2.0f);
  }
}

void SheepScene::Fan1GTetFalse() {
  fan1->setActive(true);
  fan2->setActive(false);
}

const ScriptClass& sheepSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<SheepScene> c("SheepScene");
    ActivityControls::declare(c);
    c.field("fan1", &SheepScene::fan1)
        .field("fan2", &SheepScene::fan2)
        .method("OnBtnSetting", &SheepScene::OnBtnSetting)
        .method("Fan1GTetFalse", &SheepScene::Fan1GTetFalse);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
