#pragma once
#include "platform/script_class.h"
#include "shell/main_scene.h"            // mainSceneClass()
#include "shell/selection_scene.h"       // selectionSceneClass()

namespace farm {

// The title scene's and the farm map's scripts.
void registerShellScripts(ScriptRegistry& registry);

}  // namespace farm
