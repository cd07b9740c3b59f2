#pragma once
// A prop for the basket fixture scene: dragged, it stays inside the screen and on top;
// let go anywhere it goes back to where it started; dropped into the basket it lights
// its star, stays there, and 2 s later the scene starts over. Small enough to read,
// and it runs every drag step, a contact through the physics and a delayed reload.
#include <array>

#include "interaction/contact_rules.h"
#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm::testing {

inline constexpr const char* kBasketScene = "Basket";

class BasketProp : public ReturningScript {
 public:
  Ref<GameObject> star;
  Ref<ParticleEmitter> sparkle;
  Ref<AudioSource> sound;

  void start() override { RecordStartPosition(); }
  void onDrag() override {
    FollowPointer();
    ClampToArea(-95.0f, 95.0f, -50.0f, 50.0f);
    BringToFront();
  }
  void onEndDrag() override { ReturnToStart(); }
  void onContact(GameObject& other) override {
    static const std::array<ContactRule<BasketProp>, 2> rules{{
        {"apple", "basket", [](BasketProp& s) { s.deliver(); }},
        {"carrot", "basket", [](BasketProp& s) { s.deliver(); }},
    }};
    runContactRules<BasketProp>(*this, other, rules);
  }
  void SceneGetTrue() { scenes().loadScene(kBasketScene); }

 private:
  // Switched off mid-drag, it gets no drag end for this drag, so it is not sent back.
  void deliver() {
    star->setActive(true);
    sparkle->play();
    sound->play();
    setEnabled(false);
    invoke("SceneGetTrue", 2.0f);
  }
};

inline const ScriptClass& basketPropClass() {
  static const ScriptClass cls = ScriptClassBuilder<BasketProp>("BasketProp")
                                     .draggable()
                                     .field("star", &BasketProp::star)
                                     .field("sparkle", &BasketProp::sparkle)
                                     .field("sound", &BasketProp::sound)
                                     .method("SceneGetTrue", &BasketProp::SceneGetTrue)
                                     .build();
  return cls;
}

}  // namespace farm::testing
