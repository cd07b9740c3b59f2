#include "scenes/activity_scripts.h"

#include "scenes/fishing/fish_scene.h"
#include "scenes/garden/beeg2.h"
#include "scenes/hen/hen_scene.h"
#include "scenes/sheep/sheep_scene.h"

namespace farm {

void registerActivityScripts(ScriptRegistry& registry) {
  registry.add(sheepSceneClass());
  registry.add(henSceneClass());
  registry.add(fishSceneClass());
  registry.add(beeg2Class());
}

}  // namespace farm
