#pragma once
#include "platform/script_class.h"

namespace farm {

// The cow and horse yards' script and the character bar's two.
void registerCowScripts(ScriptRegistry& registry);

}  // namespace farm
