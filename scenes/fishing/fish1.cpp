/*
 * Turns a contact between a carried fish and the bucket into the steps that end a catch. A table
 * built on first use pairs each caught fish's name with the bucket and a call to intoBucket with
 * that fish's number. The number then picks the element of `fish` to hide, so the names and the
 * array must keep the same order.
 */
#include "scenes/fishing/fish1.h"

#include <array>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

constexpr std::array<std::string_view, 7> kCaughtFish{"Fish1", "Fish2", "Fish3", "Fish4", "Fish5", "Fish6", "Fish7"};

// One row per caught fish (capital F), in number order; every row is tested.
const std::vector<ContactRule<Fish1>>& contactRules() {
  static const std::vector<ContactRule<Fish1>> rules = [] {
    std::vector<ContactRule<Fish1>> r;
    // Each lambda copies k, so the row for "Fish3" still passes 3 after the loop and takes away
    // fish[2].
    for (int k = 1; k <= static_cast<int>(kCaughtFish.size()); ++k)
      r.push_back({kCaughtFish[static_cast<std::size_t>(k - 1)], "bucket", [k](Fish1& s) { s.intoBucket(k); }});
    return r;
  }();
  return rules;
}

}  // namespace

void Fish1::onContact(GameObject& other) { runContactRules<Fish1>(*this, other, contactRules()); }

// Fires as the contact begins, while the child may still be dragging.
void Fish1::intoBucket(int number) {
  GameObject& taken = fish[static_cast<std::size_t>(number - 1)];
  taken.setActive(false);
  water->play();
  // FishScene::catchFish disables the fishing button, and this is the step that lets the child
  // cast again.
  required(btn->button(), *btn, "button").setEnabled(true);
  // Moved once it is hidden, so the next catch shows it at its place on the hook and not at the
  // bucket.
  taken.setLocalPosition(kRestingPlace);
  dip->play();
}

const ScriptClass& fish1Class() {
  static const ScriptClass cls = ScriptClassBuilder<Fish1>("Fish1")
                                     .draggable()
                                     .field("fish", &Fish1::fish)
                                     .field("water", &Fish1::water)
                                     .field("btn", &Fish1::btn)
                                     .field("dip", &Fish1::dip)
                                     .build();
  return cls;
}

}  // namespace farm
