/*
 * Hands the demo scene's single script class to the registry it is given.
 */
#include "scenes/demo/demo_scripts.h"

namespace farm {

void registerDemoScripts(ScriptRegistry& registry) { registry.add(demoPropClass()); }

}  // namespace farm
