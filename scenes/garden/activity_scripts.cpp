/*
 * Registers the script classes of the sheep, hen, fishing, garden and piano scenes in one pass.
 * The garden takes four entries, since its three seed-bag classes and Drag are separate script
 * types, each with its own class description.
 */
#include "scenes/activity_scripts.h"

#include "scenes/fishing/fish1.h"
#include "scenes/fishing/fish_scene.h"
#include "scenes/garden/beeg1.h"
#include "scenes/garden/beeg2.h"
#include "scenes/garden/beeg3.h"
#include "scenes/garden/drag.h"
#include "scenes/hen/hen_scene.h"
#include "scenes/piano/piano.h"
#include "scenes/sheep/sheep_scene.h"
#include "scenes/sheep/wool.h"

namespace farm {

void registerActivityScripts(ScriptRegistry& registry) {
  registry.add(sheepSceneClass());
  registry.add(woolClass());
  registry.add(henSceneClass());
  registry.add(fishSceneClass());
  registry.add(fish1Class());
  registry.add(beeg1Class());
  registry.add(beeg2Class());
  registry.add(beeg3Class());
  registry.add(dragClass());
  registry.add(pianoClass());
}

}  // namespace farm
