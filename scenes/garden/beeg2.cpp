/*
 * Describes the second garden kind, adding the scene controls to the shared garden declarations.
 */
#include "scenes/garden/beeg2.h"

namespace farm {

const ScriptClass& beeg2Class() {
  static const ScriptClass cls = [] {
    auto c = gardenPropBuilder<BEEG2>("BEEG2");
    // Qualified because BEEG2 inherits two functions named declare, and gardenPropBuilder has
    // already run the one from GardenFields.
    ActivityControls<ReturningScript>::declare(c);
    c.method("OnBtnSetting", &BEEG2::OnBtnSetting);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
