#include "app/script_catalogue.h"

#include <array>

#include "scenes/boat/characterbtn.h"
#include "scenes/boat/characters.h"
#include "scenes/boat/characters1.h"
#include "scenes/cow/cow_scene.h"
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
#include "shell/main_scene.h"
#include "shell/selection_scene.h"

namespace farm {

namespace {

using ClassOf = const ScriptClass& (*)();

// Every script class of the game; each knows the name scene data gives it.
constexpr std::array<ClassOf, 16> kScriptClasses{
    // the title and the farm map
    mainSceneClass,
    selectionSceneClass,
    // the sheep yard, the hen house, the fishing pond, the gardens and the piano
    sheepSceneClass,
    woolClass,
    henSceneClass,
    fishSceneClass,
    fish1Class,
    beeg1Class,
    beeg2Class,
    beeg3Class,
    dragClass,
    pianoClass,
    // the cow and horse yards, and the boat with its character bar
    cowSceneClass,
    characterbtnClass,
    charactersClass,
    characters1Class,
};

}  // namespace

ScriptRegistry makeScriptRegistry() {
  ScriptRegistry registry;
  for (ClassOf cls : kScriptClasses) registry.add(cls());
  return registry;
}

}  // namespace farm
