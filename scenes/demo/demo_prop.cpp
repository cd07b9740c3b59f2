#include "scenes/demo/demo_prop.h"

#include <array>

#include "interaction/contact_rules.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

constexpr float kDelay = 2.0f;

const std::array<ContactRule<DemoProp>, 2>& contactRules() {
  static const std::array<ContactRule<DemoProp>, 2> rules{{
      {"apple", "basket", [](DemoProp& s) { s.deliver(); }},
      {"carrot", "basket", [](DemoProp& s) { s.deliver(); }},
  }};
  return rules;
}

}  // namespace

void DemoProp::onDrag() {
  FollowPointer();
  ClampToArea(-95.0f, 95.0f, -50.0f, 50.0f);
  BringToFront();
}

void DemoProp::onContact(GameObject& other) {
  runContactRules<DemoProp>(*this, other, contactRules());
}

// Switching the script off mid-drag means the drag end never runs for this
// drag, so the prop is not sent back and stays in the basket.
void DemoProp::deliver() {
  star->setActive(true);
  sparkle->play();
  sound->play();
  setEnabled(false);
  invoke("SceneGetTrue", kDelay);
}

void DemoProp::SceneGetTrue() { scenes().loadScene(scenes::kDemo); }

const ScriptClass& demoPropClass() {
  static const ScriptClass cls = ScriptClassBuilder<DemoProp>("DemoProp")
                                     .draggable()
                                     .field("star", &DemoProp::star)
                                     .field("sparkle", &DemoProp::sparkle)
                                     .field("sound", &DemoProp::sound)
                                     .method("SceneGetTrue", &DemoProp::SceneGetTrue)
                                     .build();
  return cls;
}

}  // namespace farm
