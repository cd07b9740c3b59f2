/*
 * Hands four class descriptions, each built once on first use, to the caller's registry; another
 * script needs its own add.
 */
#include "scenes/cow/cow_scripts.h"

#include "scenes/boat/characterbtn.h"
#include "scenes/boat/characters.h"
#include "scenes/boat/characters1.h"
#include "scenes/cow/cow_scene.h"

namespace farm {

void registerCowScripts(ScriptRegistry& registry) {
  registry.add(cowSceneClass());
  registry.add(characterbtnClass());
  registry.add(charactersClass());
  registry.add(characters1Class());
}

}  // namespace farm
