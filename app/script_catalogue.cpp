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

struct Entry {
  const char* name;  // the name its class is made with, which scene data gives it
  ScriptRegistry::Maker make;
};

// Every script class of the game.
constexpr std::array<Entry, 16> kScriptClasses{{
    // the title and the farm map
    {"MainScene", mainSceneClass},
    {"SelectionScene", selectionSceneClass},
    // the sheep yard, the hen house, the fishing pond, the gardens and the piano
    {"SheepScene", sheepSceneClass},
    {"Wool", woolClass},
    {"HENSCENE", henSceneClass},
    {"FishScene", fishSceneClass},
    {"Fish1", fish1Class},
    {"BEEG1", beeg1Class},
    {"BEEG2", beeg2Class},
    {"BEEG3", beeg3Class},
    {"Drag", dragClass},
    {"Piano", pianoClass},
    // the cow and horse yards, and the boat with its character bar
    {"CowScene", cowSceneClass},
    {"Characterbtn", characterbtnClass},
    {"Characters", charactersClass},
    {"Characters1", characters1Class},
}};

}  // namespace

ScriptRegistry makeScriptRegistry() {
  ScriptRegistry registry;
  for (const Entry& e : kScriptClasses) registry.add(e.name, e.make);
  return registry;
}

}  // namespace farm
