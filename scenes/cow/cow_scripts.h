#pragma once
#include "platform/script_class.h"

namespace farm {

// The cow and horse yards' script, and the boat and character bar's three.
void registerCowScripts(ScriptRegistry& registry);

}  // namespace farm
