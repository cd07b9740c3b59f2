/*
 * Runs a cast as a chain of delayed calls and handles the fish met on the way. A press starts the
 * hook's animator; HookGetFalse and then HookGetTrue end the cast and bring the button back. A
 * contact goes through a name table to catchFish, which swaps the swinging fish for the one on the
 * hook, blocks further casts and catches, and schedules the fish's return. Delayed calls go by
 * method name, so those strings must match the ones registered in fishSceneClass.
 */
#include "scenes/fishing/fish_scene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

constexpr float kCastSeconds = 4.0f;
constexpr float kHookOffSeconds = 0.1f;
constexpr float kFishAwaySeconds = 4.0f;

// Swinging fish N and the method that brings it back, N = 1..7.
constexpr std::array<std::string_view, 7> kSwingingFish{"fish1", "fish2", "fish3", "fish4", "fish5", "fish6", "fish7"};
constexpr std::array<std::string_view, 7> kBackInTheWater{
    "Fish1GetTrue", "Fish2GetTrue", "Fish3GetTrue", "Fish4GetTrue", "Fish5GetTrue", "Fish6GetTrue", "Fish7GetTrue"};

// Turns a fish number into an index: fish 7 is element 6. The number must be at least 1, since 0
// would become -1 and wrap to a huge unsigned value.
std::size_t element(int number) { return static_cast<std::size_t>(number - 1); }

Animator& animatorOf(GameObject& hook) { return required(hook.animator(), hook, "animator"); }
Button& buttonOf(GameObject& btn) { return required(btn.button(), btn, "button"); }

// One row per swinging fish, in number order; every row is tested.
const std::vector<ContactRule<FishScene>>& contactRules() {
  static const std::vector<ContactRule<FishScene>> rules = [] {
    std::vector<ContactRule<FishScene>> r;
    for (int k = 1; k <= static_cast<int>(kSwingingFish.size()); ++k)
      r.push_back({"hook", kSwingingFish[element(k)], [k](FishScene& s) { s.catchFish(k); }});
    return r;
  }();
  return rules;
}

}  // namespace

void FishScene::onContact(GameObject& other) { runContactRules<FishScene>(*this, other, contactRules()); }

void FishScene::OnbtnFishing() {
  animatorOf(*hook).setEnabled(true);
  // Hidden during the cast, so a second press can't start an overlapping chain; it shows again
  // about 4.1 s later, in HookGetTrue.
  btn->setActive(false);
  invoke("HookGetFalse", kCastSeconds);
}

void FishScene::HookGetFalse() {
  animatorOf(*hook).setEnabled(false);
  hook->setActive(false);
  invoke("HookGetTrue", kHookOffSeconds);
}

void FishScene::HookGetTrue() {
  hook->setActive(true);
  // Active and enabled are separate states: after a catch the button shows again here, yet stays
  // disabled until Fish1::intoBucket enables it.
  btn->setActive(true);
}

void FishScene::fishGetTrue(int number) {
  swingingfish[element(number)].setActive(true);
  GameObject& self = gameObject();
  required(self.collider(), self, "box collider").setEnabled(true);
}

// The fish stays on the hook until its own script takes it to the bucket, which also
// makes the button answer again; the hook touches nothing until the fish swims back.
void FishScene::catchFish(int number) {
  swingingfish[element(number)].setActive(false);
  hookfish[element(number)].setActive(true);
  buttonOf(*btn).setEnabled(false);
  GameObject& self = gameObject();
  required(self.collider(), self, "box collider").setEnabled(false);
  // Catching fish 3 schedules "Fish3GetTrue", which runs fishGetTrue(3) after 4 s whether or not
  // the caught fish has reached the bucket by then.
  invoke(kBackInTheWater[element(number)], kFishAwaySeconds);
}

const ScriptClass& fishSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<FishScene> c("FishScene");
    c.field("swingingfish", &FishScene::swingingfish)
        .field("hookfish", &FishScene::hookfish)
        .field("hook", &FishScene::hook)
        .field("btn", &FishScene::btn);
    FishScene::declare(c);
    c.method("OnBtnSetting", &FishScene::OnBtnSetting)
        .method("OnbtnFishing", &FishScene::OnbtnFishing)
        .method("HookGetFalse", &FishScene::HookGetFalse)
        .method("HookGetTrue", &FishScene::HookGetTrue);
    // The delayed call is given a name and no number, so each fish gets a method name of its own
    // over one shared body: "Fish5GetTrue" holds k = 5 and calls fishGetTrue(5).
    for (int k = 1; k <= static_cast<int>(kBackInTheWater.size()); ++k)
      c.method(std::string(kBackInTheWater[element(k)]),
               std::function<void(FishScene&)>([k](FishScene& s) { s.fishGetTrue(k); }));
    return c.build();
  }();
  return cls;
}

}  // namespace farm
