/*
 * Handles the title scene's buttons and back key. A press reaches OnBtn, which compares the
 * pressed control's name with a table and runs the matching effect on the scene or the system. The
 * back key and the "yes" and "no" buttons share one popup: the key opens it, "yes" quits and "no"
 * closes it.
 */
#include "shell/main_scene.h"

#include <functional>
#include <string_view>
#include <vector>

#include "shell/scene_catalogue.h"

namespace farm {

namespace {

struct TitleButton {
  std::string_view button;
  std::function<void(MainScene&, System&)> effect;
};

// The link is captured by value, as the returned function lives on in the static table after this
// call ends.
auto openLink(StoreLink link) {
  return [link](MainScene&, System& system) { system.openStoreLink(link); };
}

}  // namespace

void MainScene::OnBackKeyPressed() {
  // While the key stays down the next update opens the popup again, so "no" has a lasting effect
  // only after the key is released.
  if (input().isAndroid() && input().backKeyHeld()) popup->setActive(true);
}

void MainScene::OnBtn() {
  static const std::vector<TitleButton> table{
      {"playbtn",
       [](MainScene& s, System&) {
         s.scenes().loadScene(scenes::kFarmMap);
         // Script:: is needed because the plain name ads means this class's panel field, the one
         // "cross" closes.
         s.Script::ads().ShowSecondaryInterstitial();
       }},
      {"RateUs", openLink(StoreLink::Game)},
      {"MoreGame", openLink(StoreLink::Developer)},
      {"yes", [](MainScene&, System& system) { system.quit(); }},
      {"no", [](MainScene& s, System&) { s.popup->setActive(false); }},
      // AdsGetTrue is asked for but the title has no such method: the panel stays closed.
      {"cross",
       [](MainScene& s, System&) {
         s.ads->setActive(false);
         s.invoke("AdsGetTrue", 3.0f);
       }},
      {"ad1", openLink(StoreLink::OtherGame1)},
      {"ad2", openLink(StoreLink::OtherGame2)},
      {"ad3", openLink(StoreLink::OtherGame3)},
      {"ad4", openLink(StoreLink::OtherGame4)},
  };
  for (const auto& entry : table)
    if (ui().pressedControlName() == entry.button) entry.effect(*this, system());
}

// start invokes "TitleGEtTrue" by name, so the odd spelling must stay the same in both places.
const ScriptClass& mainSceneClass() {
  static const ScriptClass cls = ScriptClassBuilder<MainScene>("MainScene")
                                     .field("title", &MainScene::title)
                                     .field("popup", &MainScene::popup)
                                     .field("ads", &MainScene::ads)
                                     .method("OnBtn", &MainScene::OnBtn)
                                     .method("TitleGEtTrue", &MainScene::TitleGEtTrue)
                                     .method("OnBackKeyPressed", &MainScene::OnBackKeyPressed)
                                     .build();
  return cls;
}

}  // namespace farm
