#include "scenes/piano/piano.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "shell/scene_catalogue.h"

namespace farm {

namespace {

struct Key {
  std::string_view button;
  std::string_view lightOff;  // the delayed call that ends this key's light
  float seconds;
};

// Keys 5, 6 and 8 light for a shorter time than the rest.
constexpr std::array<Key, 9> kKeys{{
    {"Button1", "btn1Getfasle", 0.5f},
    {"Button2", "btn2Getfasle", 0.5f},
    {"Button3", "btn3Getfasle", 0.5f},
    {"Button4", "btn4Getfasle", 0.5f},
    {"Button5", "btn5Getfasle", 0.3f},
    {"Button6", "btn6Getfasle", 0.3f},
    {"Button7", "btn7Getfasle", 0.5f},
    {"Button8", "btn8Getfasle", 0.3f},
    {"Button9", "btn9Getfasle", 0.5f},
}};

constexpr std::string_view kNext = "next";

}  // namespace

// Each press asks for its own light-off: a second press does not lengthen the light.
void Piano::onPianoKeys() {
  const std::string& pressed = ui().pressedControlName();
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (pressed != kKeys[k].button) continue;
    btn[k].setActive(true);
    invoke(kKeys[k].lightOff, kKeys[k].seconds);
  }
  if (pressed == kNext) scenes().loadScene(scenes::kGardenScene);
}

const ScriptClass& pianoClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<Piano> c("Piano");
    c.field("btn", &Piano::btn).method("onPianoKeys", &Piano::onPianoKeys);
    for (std::size_t k = 0; k < kKeys.size(); ++k)
      c.method(std::string(kKeys[k].lightOff),
               std::function<void(Piano&)>([k](Piano& p) { p.btn[k].setActive(false); }));
    return c.build();
  }();
  return cls;
}

}  // namespace farm
