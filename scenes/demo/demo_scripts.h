#pragma once
#include "platform/script_class.h"
#include "scenes/demo/demo_prop.h"  // demoPropClass()

namespace farm {

// The demo scene's scripts.
void registerDemoScripts(ScriptRegistry& registry);

}  // namespace farm
