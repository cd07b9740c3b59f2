#include "scenes/sheep/sheep_scene.h"

namespace farm {

const ScriptClass& sheepSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<SheepScene> c("SheepScene");
    ActivityControls::declare(c);
    ActivityWithFan::declareFan(c);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
