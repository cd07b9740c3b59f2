#pragma once
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script_class.h"
#include "shell/advert.h"
#include "shell/scene_catalogue.h"

namespace farm {

// What sets one activity scene's controls apart from the others'.
struct ActivityTraits {
  std::string_view reloadScene;
  Advert homeAdvert = Advert::InterstitialChain;
  Advert reloadAdvert = Advert::InterstitialChain;
  bool reload1 = false;  // the cow script's "reload1" restarts the horse yard
};

// The controls every activity scene shares: settings popup, music and volume
// switches, home, reload, exit confirmation and the back key. A mix-in over
// the script's own kind (a plain Script, or a drag step class): an activity
// script derives from ActivityControls<ItsBase>, passes its traits, and calls
// runControls() from its OnBtnSetting before its own buttons.
template <class Base>
class ActivityControls : public Base {
 public:
  Ref<GameObject> popup;
  Ref<GameObject> popup1;
  Ref<GameObject> sound;
  Ref<GameObject> musicOff;
  Ref<GameObject> volume;
  Ref<GameObject> layer;

  void update() override { OnBackKeyPressed(); }

  // Held, not newly pressed: this repeats every frame while the key is down.
  void OnBackKeyPressed() {
    if (this->input().isAndroid() && this->input().backKeyHeld()) popup1->setActive(true);
  }

  void SceneGetTrue() { this->scenes().loadScene(scenes::kFarmMap); }

  // The six shared fields and the two named methods, declared once for every activity class.
  template <class S>
  static void declare(ScriptClassBuilder<S>& c);

 protected:
  explicit ActivityControls(ActivityTraits traits) : traits_(traits) {}

  // The shared tests of OnBtnSetting, in order; every test runs.
  void runControls() {
    for (const auto& control : controls())
      if (this->ui().pressedControlName() == control.button) control.effect(*this);
  }

 private:
  struct Control {
    std::string_view button;
    std::function<void(ActivityControls&)> effect;
  };

  static const std::vector<Control>& controls();

  void goHome() {
    layer->setActive(true);
    this->invoke("SceneGetTrue", 2.0f);
    requestAdvert(this->ads(), traits_.homeAdvert);
  }
  void reload() {
    this->scenes().loadScene(traits_.reloadScene);
    requestAdvert(this->ads(), traits_.reloadAdvert);
  }
  void reloadHorseYard() {
    if (!traits_.reload1) return;
    this->scenes().loadScene(scenes::kHorseYard);
    requestAdvert(this->ads(), Advert::InterstitialChain);
  }
  void goToFarmMap() { this->scenes().loadScene(scenes::kFarmMap); }

  ActivityTraits traits_;
};

template <class Base>
template <class S>
void ActivityControls<Base>::declare(ScriptClassBuilder<S>& c) {
  using Object = Ref<GameObject> S::*;  // the builder takes S's members; these are inherited ones
  using Method = void (S::*)();
  static constexpr std::array<std::pair<const char*, Ref<GameObject> ActivityControls::*>, 6> kFields{{
      {"popup", &ActivityControls::popup},
      {"popup1", &ActivityControls::popup1},
      {"sound", &ActivityControls::sound},
      {"musicOff", &ActivityControls::musicOff},
      {"volume", &ActivityControls::volume},
      {"layer", &ActivityControls::layer},
  }};
  for (const auto& [name, member] : kFields) c.field(name, Object{member});
  c.method("OnBackKeyPressed", Method{&ActivityControls::OnBackKeyPressed})
      .method("SceneGetTrue", Method{&ActivityControls::SceneGetTrue});
}

template <class Base>
const std::vector<typename ActivityControls<Base>::Control>& ActivityControls<Base>::controls() {
  // Pressing "music on" turns the music off: the button shows what it switches from.
  static const std::vector<Control> table{
      {"home", [](ActivityControls& s) { s.goHome(); }},
      {"reload", [](ActivityControls& s) { s.reload(); }},
      {"reload1", [](ActivityControls& s) { s.reloadHorseYard(); }},
      {"music on",
       [](ActivityControls& s) {
         s.sound->setActive(false);
         s.musicOff->setActive(true);
       }},
      {"music off",
       [](ActivityControls& s) {
         s.sound->setActive(true);
         s.musicOff->setActive(false);
       }},
      {"volume on", [](ActivityControls& s) { s.volume->setActive(true); }},
      {"volume off", [](ActivityControls& s) { s.volume->setActive(false); }},
      {"cross", [](ActivityControls& s) { s.popup->setActive(false); }},
      {"setting", [](ActivityControls& s) { s.popup->setActive(true); }},
      {"yes", [](ActivityControls& s) { s.goToFarmMap(); }},
      {"no", [](ActivityControls& s) { s.popup1->setActive(false); }},
  };
  return table;
}

}  // namespace farm
