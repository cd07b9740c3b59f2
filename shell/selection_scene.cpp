/*
 * Runs the farm map from two constant tables, one row for each toy that shakes and one for each
 * way off the map. OnbtnClick compares the pressed control's name with both tables, starts the
 * effect at once and schedules, by method name, the call that finishes it. buildSelectionScene
 * registers a method under each of those names with the row's index captured, so the delayed call
 * comes back to endToy or travel with the right row. The two sound methods form a separate loop by
 * scheduling each other.
 */
#include "shell/selection_scene.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/advert.h"
#include "shell/scene_catalogue.h"

namespace farm {

namespace {

// Below zero, so it cannot be mistaken for an element of `particle`, which count from 0.
constexpr int kNoBurst = -1;

// A toy of the map: its animator runs from the press until its end method.
struct Toy {
  std::string_view button;
  // A pointer to member, so that a constant table can name an array of a scene object that does
  // not exist yet.
  RefArray<Animator> SelectionScene::*group;
  std::size_t element;
  int burst;  // element of `particle`, or kNoBurst
  // OnbtnClick schedules this name and buildSelectionScene registers it; both read it from the
  // row, so the two cannot drift apart.
  std::string_view endMethod;
  float endDelay;
  bool locksWell;  // the well takes no presses until its shake ends
};

// The row number is what endToy receives: "crow scare" is row 9, so its press starts leaf[6] and
// Animation10GetFalse stops leaf[6] 0.4 s later.
constexpr std::array<Toy, 11> kToys{{
    {"tree1", &SelectionScene::tree, 0, 0, "Animation1GetFalse", 0.4f, false},
    {"tree2", &SelectionScene::tree, 1, 1, "Animation2GetFalse", 0.4f, false},
    {"tree3", &SelectionScene::tree, 2, 2, "Animation3GetFalse", 0.4f, false},
    {"leaf1", &SelectionScene::leaf, 0, 3, "Animation4GetFalse", 0.4f, false},
    {"leaf2", &SelectionScene::leaf, 1, 4, "Animation5GetFalse", 0.4f, false},
    {"leaf3", &SelectionScene::leaf, 2, 5, "Animation6GetFalse", 0.4f, false},
    {"leaf4", &SelectionScene::leaf, 3, 6, "Animation7GetFalse", 0.4f, false},
    {"leaf5", &SelectionScene::leaf, 4, kNoBurst, "Animation8GetFalse", 0.4f, false},
    {"leaf6", &SelectionScene::leaf, 5, kNoBurst, "Animation9GetFalse", 0.4f, false},
    {"crow scare", &SelectionScene::leaf, 6, kNoBurst, "Animation10GetFalse", 0.4f, false},
    {"well btn", &SelectionScene::leaf, 7, kNoBurst, "Animation11GetFalse", 8.0f, true},
}};

// A way off the map: the cover goes on at the press, the load follows 2 s later.
struct Trip {
  std::string_view button;
  std::string_view method;
  std::string_view scene;
  std::optional<Advert> advert;  // requested at the press
};

constexpr float kTripDelay = 2.0f;

constexpr std::array<Trip, 7> kTrips{{
    {"fish scene", "Scenefish", scenes::kFishing, std::nullopt},
    {"horse scene", "SceneHorse", scenes::kHorseYard, std::nullopt},
    {"cow scene", "SceneCow", scenes::kCowYard, std::nullopt},
    {"sheep scene", "SceneSheep", scenes::kSheepYard, std::nullopt},
    {"hen scene", "SceneHen", scenes::kHenHouse, std::nullopt},
    {"farm scene", "ScenePLant", scenes::kPlantScene, std::nullopt},
    {"home", "SceneMAIN", scenes::kTitle, Advert::InterstitialChain},
}};

}  // namespace

void SelectionScene::endToy(std::size_t i) {
  // The index is not checked here; the registered methods pass only row numbers of kToys.
  const Toy& toy = kToys[i];
  (this->*toy.group)[toy.element].setEnabled(false);
  if (toy.locksWell) well->setEnabled(true);
}

void SelectionScene::travel(std::size_t i) { scenes().loadScene(kTrips[i].scene); }

void SelectionScene::OnBackKeyPressed() {
  if (input().isAndroid() && input().backKeyHeld()) scenes().loadScene(scenes::kTitle);
}

// The toys come first, then the trips, in that order; every test runs.
void SelectionScene::OnbtnClick() {
  for (const Toy& toy : kToys) {
    if (ui().pressedControlName() != toy.button) continue;
    (this->*toy.group)[toy.element].setEnabled(true);
    if (toy.burst != kNoBurst) particle[static_cast<std::size_t>(toy.burst)].play();
    // Stays off until endToy runs 8 s later, so a second press cannot schedule another end while
    // the first shake is still going.
    if (toy.locksWell) well->setEnabled(false);
    invoke(toy.endMethod, toy.endDelay);
  }
  for (const Trip& trip : kTrips) {
    if (ui().pressedControlName() != trip.button) continue;
    layer->setActive(true);
    invoke(trip.method, kTripDelay);
    if (trip.advert) requestAdvert(ads(), *trip.advert);
  }
}

// start() schedules the first call at 5 s. The two methods then alternate every 15 s: sound1 at 5,
// 35 and 65 s, sound2 at 20 and 50 s.
void SelectionScene::Sound1GEtTrue() {
  sound1->play();
  invoke("Sound2GEtTrue", 15.0f);
}

void SelectionScene::Sound2GEtTrue() {
  sound2->play();
  invoke("Sound1GEtTrue", 15.0f);
}

namespace {

ScriptClass buildSelectionScene() {
  ScriptClassBuilder<SelectionScene> c("SelectionScene");
  c.field("tree", &SelectionScene::tree)
      .field("leaf", &SelectionScene::leaf)
      .field("well", &SelectionScene::well)
      .field("layer", &SelectionScene::layer)
      .field("particle", &SelectionScene::particle)
      .field("sound1", &SelectionScene::sound1)
      .field("sound2", &SelectionScene::sound2)
      .method("OnbtnClick", &SelectionScene::OnbtnClick)
      .method("OnBackKeyPressed", &SelectionScene::OnBackKeyPressed)
      .method("Sound1GEtTrue", &SelectionScene::Sound1GEtTrue)
      .method("Sound2GEtTrue", &SelectionScene::Sound2GEtTrue);
  // The index is captured by value, because the methods are called long after this loop has ended.
  for (std::size_t i = 0; i < kToys.size(); ++i)
    c.method(std::string(kToys[i].endMethod), [i](SelectionScene& s) { s.endToy(i); });
  for (std::size_t i = 0; i < kTrips.size(); ++i)
    c.method(std::string(kTrips[i].method), [i](SelectionScene& s) { s.travel(i); });
  return c.build();
}

}  // namespace

const ScriptClass& selectionSceneClass() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const ScriptClass cls = buildSelectionScene();
  return cls;
}

}  // namespace farm
