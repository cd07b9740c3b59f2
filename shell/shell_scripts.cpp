/*
 * Puts the title scene's and the farm map's script classes into the given registry.
 */
#include "shell/shell_scripts.h"

#include "shell/main_scene.h"
#include "shell/selection_scene.h"

namespace farm {

void registerShellScripts(ScriptRegistry& registry) {
  registry.add(mainSceneClass());
  registry.add(selectionSceneClass());
}

}  // namespace farm
