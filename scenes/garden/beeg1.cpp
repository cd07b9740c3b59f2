/*
 * Describes the first garden kind, using just the shared garden fields and drag handlers.
 */
#include "scenes/garden/beeg1.h"

namespace farm {

const ScriptClass& beeg1Class() {
  static const ScriptClass cls = gardenPropBuilder<BEEG1>("BEEG1").build();
  return cls;
}

}  // namespace farm
