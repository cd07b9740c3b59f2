#pragma once
// The six objects the shared controls switch, as every activity scene has them,
// for the scene fixtures: the popups, the music-off switch and the cover start off.
#include <string>

#include "shell/activity_controls.h"
#include "support/script_fixture.h"

namespace farm::testing {

struct ControlObjects {
  // `musicName`: the sheep yard keeps "sound" for a prop of its own.
  ControlObjects(ScriptFixture& f, GameObject& root, const std::string& musicName = "sound")
      : popup(f.object("popup", &root)),
        popup1(f.object("popup1", &root)),
        sound(f.object(musicName, &root)),
        musicOff(f.object("musicOff", &root)),
        volume(f.object("volume", &root)),
        layer(f.object("layer", &root)) {
    for (GameObject* o : {&popup, &popup1, &musicOff, &layer}) o->setActive(false);
  }

  // Sets the six control fields of an activity script, as the scene's defaults do.
  template <class ActivityScript>
  void wire(ActivityScript& s) const {
    s.popup = &popup;
    s.popup1 = &popup1;
    s.sound = &sound;
    s.musicOff = &musicOff;
    s.volume = &volume;
    s.layer = &layer;
  }

  GameObject& popup;
  GameObject& popup1;
  GameObject& sound;
  GameObject& musicOff;
  GameObject& volume;
  GameObject& layer;
};

}  // namespace farm::testing
