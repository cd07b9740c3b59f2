#include "scenes/fishing/fish_scene.h"

#include <string>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

constexpr int kFishCount = 7;
constexpr float kCastSeconds = 4.0f;
constexpr float kHookOffSeconds = 0.1f;
constexpr float kFishAwaySeconds = 4.0f;

std::string numbered(const char* stem, int number) { return stem + std::to_string(number); }

std::size_t element(int number) { return static_cast<std::size_t>(number - 1); }

Animator& animatorOf(GameObject& hook) { return required(hook.animator(), hook, "animator"); }
Button& buttonOf(GameObject& btn) { return required(btn.button(), btn, "button"); }

// One row per swinging fish, "fish1" to "fish7", tested in that order.
const std::vector<ContactRule<FishScene>>& contactRules() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (int k = 1; k <= kFishCount; ++k) n.push_back(numbered("fish", k));
    return n;
  }();
  static const std::vector<ContactRule<FishScene>> rules = [] {
    std::vector<ContactRule<FishScene>> r;
    for (int k = 1; k <= kFishCount; ++k)
      r.push_back({"hook", names[element(k)], [k](FishScene& s) { s.catchFish(k); }});
    return r;
  }();
  return rules;
}

}  // namespace

void FishScene::onContact(GameObject& other) { runContactRules<FishScene>(*this, other, contactRules()); }

void FishScene::OnbtnFishing() {
  animatorOf(*hook).setEnabled(true);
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
  invoke(numbered("Fish", number) + "GetTrue", kFishAwaySeconds);
}

const ScriptClass& fishSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<FishScene> c("FishScene");
    c.field("swingingfish", &FishScene::swingingfish)
        .field("hookfish", &FishScene::hookfish)
        .field("hook", &FishScene::hook)
        .field("btn", &FishScene::btn);
    ActivityControls::declare(c);
    c.method("OnBtnSetting", &FishScene::OnBtnSetting)
        .method("OnbtnFishing", &FishScene::OnbtnFishing)
        .method("HookGetFalse", &FishScene::HookGetFalse)
        .method("HookGetTrue", &FishScene::HookGetTrue);
    for (int k = 1; k <= kFishCount; ++k)
      c.method(numbered("Fish", k) + "GetTrue", std::function<void(FishScene&)>([k](FishScene& s) { s.fishGetTrue(k); }));
    return c.build();
  }();
  return cls;
}

}  // namespace farm
