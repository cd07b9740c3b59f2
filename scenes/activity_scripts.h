#pragma once
#include "platform/script_class.h"

namespace farm {

// The sheep yard's, hen house's, fishing scene's and gardens' scripts, and the piano.
void registerActivityScripts(ScriptRegistry& registry);

}  // namespace farm
