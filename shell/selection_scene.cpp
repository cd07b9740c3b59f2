#include "shell/selection_scene.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shell/advert.h"
#include "shell/scene_catalogue.h"

namespace farm {

namespace {

constexpr int kNoBurst = -1;

// A toy of the map: its animator runs from the press until its end method.
struct Toy {
  std::string_view button;
  RefArray<Animator> SelectionScene::*group;
  std::size_t element;
  int burst;  // element of `particle`, or kNoBurst
  std::string_view endMethod;
  float endDelay;
  bool locksWell;  // the well takes no presses until its shake ends
};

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
    {"farm scene", "ScenePLant", scenes::kGarden, std::nullopt},
    {"home", "SceneMAIN", scenes::kTitle, Advert::InterstitialChain},
}};

}  // namespace

template <std::size_t I>
void SelectionScene::endToy() {
  constexpr const Toy& toy = kToys[I];
  (this->*toy.group)[toy.element].setEnabled(false);
  if (toy.locksWell) well->setEnabled(true);
}

template <std::size_t I>
void SelectionScene::travel() {
  scenes().loadScene(kTrips[I].scene);
}

void SelectionScene::OnBackKeyPressed() {
  if (input().isAndroid() && input().backKeyHeld()) scenes().loadScene(scenes::kTitle);
}

// The toys come first, then the trips, in that order; every test runs.
void SelectionScene::OnbtnClick() {
  for (const Toy& toy : kToys) {
    if (ui().pressedControlName() != toy.button) continue;
    (this->*toy.group)[toy.element].setEnabled(true);
    if (toy.burst != kNoBurst) particle[static_cast<std::size_t>(toy.burst)].play();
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

void SelectionScene::Sound1GEtTrue() {
  sound1->play();
  invoke("Sound2GEtTrue", 15.0f);
}

void SelectionScene::Sound2GEtTrue() {
  sound2->play();
  invoke("Sound1GEtTrue", 15.0f);
}

namespace {

template <std::size_t... I>
void addToyEnds(ScriptClassBuilder<SelectionScene>& c, std::index_sequence<I...>) {
  (c.method(std::string(kToys[I].endMethod), &SelectionScene::endToy<I>), ...);
}

template <std::size_t... I>
void addTrips(ScriptClassBuilder<SelectionScene>& c, std::index_sequence<I...>) {
  (c.method(std::string(kTrips[I].method), &SelectionScene::travel<I>), ...);
}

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
  addToyEnds(c, std::make_index_sequence<kToys.size()>{});
  addTrips(c, std::make_index_sequence<kTrips.size()>{});
  return c.build();
}

}  // namespace

const ScriptClass& selectionSceneClass() {
  static const ScriptClass cls = buildSelectionScene();
  return cls;
}

}  // namespace farm
