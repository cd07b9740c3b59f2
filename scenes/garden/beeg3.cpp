/*
 * Describes the third garden kind, using just the shared garden fields and drag handlers.
 */
#include "scenes/garden/beeg3.h"

namespace farm {

const ScriptClass& beeg3Class() {
  static const ScriptClass cls = gardenPropBuilder<BEEG3>("BEEG3").build();
  return cls;
}

}  // namespace farm
