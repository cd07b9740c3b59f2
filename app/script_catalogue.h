#pragma once
#include "platform/script_class.h"

namespace farm {

// Every script class of the game, from every family, by the names scene data uses.
ScriptRegistry makeScriptRegistry();

}  // namespace farm
