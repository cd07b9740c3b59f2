#include "app/script_catalogue.h"

#include "scenes/activity_scripts.h"
#include "scenes/cow/cow_scripts.h"
#include "shell/shell_scripts.h"

namespace farm {

ScriptRegistry makeScriptRegistry() {
  ScriptRegistry registry;
  registerShellScripts(registry);
  registerActivityScripts(registry);
  registerCowScripts(registry);
  return registry;
}

}  // namespace farm
