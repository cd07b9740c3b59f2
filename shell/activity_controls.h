#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/drag_steps.h"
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
// switches, home, reload, exit confirmation and the back key. An activity
// script derives from this, passes its traits, and calls runControls() from
// its OnBtnSetting before its own buttons.
class ActivityControls : public ReturningScript {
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
    if (input().isAndroid() && input().backKeyHeld()) popup1->setActive(true);
  }

  void SceneGetTrue() { scenes().loadScene(scenes::kFarmMap); }

  // The six shared fields and the named methods, declared once for every activity class.
  template <class S>
  static void declare(ScriptClassBuilder<S>& c) {
    c.field("popup", static_cast<Ref<GameObject> S::*>(&ActivityControls::popup))
        .field("popup1", static_cast<Ref<GameObject> S::*>(&ActivityControls::popup1))
        .field("sound", static_cast<Ref<GameObject> S::*>(&ActivityControls::sound))
        .field("musicOff", static_cast<Ref<GameObject> S::*>(&ActivityControls::musicOff))
        .field("volume", static_cast<Ref<GameObject> S::*>(&ActivityControls::volume))
        .field("layer", static_cast<Ref<GameObject> S::*>(&ActivityControls::layer))
        .method("OnBackKeyPressed", static_cast<void (S::*)()>(&ActivityControls::OnBackKeyPressed))
        .method("SceneGetTrue", static_cast<void (S::*)()>(&ActivityControls::SceneGetTrue));
  }

 protected:
  explicit ActivityControls(ActivityTraits traits) : traits_(traits) {}

  // The shared tests of OnBtnSetting, in order; every test runs.
  void runControls() {
    for (const auto& control : controls())
      if (ui().pressedControlName() == control.button) control.effect(*this);
  }

 private:
  struct Control {
    std::string_view button;
    std::function<void(ActivityControls&)> effect;
  };

  const std::vector<Control>& controls() const;

  void goHome() {
    layer->setActive(true);
    invoke("SceneGetTrue", 2.0f);
    requestAdvert(ads(), traits_.homeAdvert);
  }
  void reload() {
    scenes().loadScene(traits_.reloadScene);
    requestAdvert(ads(), traits_.reloadAdvert);
  }
  void reloadHorseYard() {
    if (!traits_.reload1) return;
    scenes().loadScene(scenes::kHorseYard);
    requestAdvert(ads(), Advert::InterstitialChain);
  }

  ActivityTraits traits_;
};

inline const std::vector<ActivityControls::Control>& ActivityControls::controls() const {
  // Pressing "music on" turns the music off: the button shows what it switches from.
  static const std::vector<Control> table{
      {"home", [](ActivityControls& s) { s.goHome(); }},
      {"reload", [](ActivityControls& s) { s.reload(); }},
      {"reload1", [](ActivityControls& s) { s.reloadHorseYard(); }},
      {"music on", [](ActivityControls& s) { s.sound->setActive(false); s.musicOff->setActive(true); }},
      {"music off", [](ActivityControls& s) { s.sound->setActive(true); s.musicOff->setActive(false); }},
      {"volume on", [](ActivityControls& s) { s.volume->setActive(true); }},
      {"volume off", [](ActivityControls& s) { s.volume->setActive(false); }},
      {"cross", [](ActivityControls& s) { s.popup->setActive(false); }},
      {"setting", [](ActivityControls& s) { s.popup->setActive(true); }},
      {"yes", [](ActivityControls& s) { s.scenes().loadScene(scenes::kFarmMap); }},
      {"no", [](ActivityControls& s) { s.popup1->setActive(false); }},
  };
  return table;
}

}  // namespace farm
