#pragma once
// A fishing scene built in code: the hook with its animator and collider, the
// fishing button, seven swinging fish, the seven caught fish hanging under the
// hook, the bucket with its splash and dip, and FishScene on the hook and on
// the control holder, both wired as the scene data's defaults wire them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/fishing/fish1.h"
#include "scenes/fishing/fish_scene.h"
#include "support/control_objects.h"
#include "support/script_fixture.h"

namespace farm::testing {

// A caught fish's place on the hook, local to it: where it hangs and where it goes back.
inline constexpr glm::vec3 kRestingPlace{-12.0f, -10.0f, 0.0f};

struct FishingPond {
  FishingPond() {
    hook.addAnimator();
    hook.addCollider();
    btn.addButton();
    water.addParticles();
    dip.addAudio();
    for (int k = 1; k <= 7; ++k) {
      swinging.push_back(&f.object("fish" + std::to_string(k), &root));
      GameObject& caught = f.object("Fish" + std::to_string(k), &hook);
      caught.setLocalPosition(kRestingPlace);
      caught.setActive(false);
      caught.addImage();
      caught.addCollider();
      hooked.push_back(&caught);
    }
    for (GameObject* o : hooked) wire(f.attach<Fish1>(*o, fish1Class()));
    for (GameObject* o : {&hook, &controls}) wire(f.attach<FishScene>(*o, fishSceneClass()));
  }

  void wire(FishScene& s) {
    s.swingingfish = swinging;
    s.hookfish = hooked;
    s.hook = &hook;
    s.btn = &btn;
    shared.wire(s);
  }
  void wire(Fish1& s) {
    s.fish = hooked;
    s.water = water.particles();
    s.btn = &btn;
    s.dip = dip.audio();
  }

  static FishScene& scene(GameObject& o) { return *o.script<FishScene>(); }
  static Fish1& caught(GameObject& o) { return *o.script<Fish1>(); }

  // The fishing button pressed, its click bound to the instance on `caller`.
  void cast() { scene(*caller).OnbtnFishing(); }

  // A contact of the hook with the swinging fish `number`, as physics reports one:
  // only while the hook's collider is on and the fish is in the water.
  void hookTouches(int number) {
    GameObject& fish = *swinging[static_cast<std::size_t>(number - 1)];
    if (hook.activeInHierarchy() && hook.collider()->enabled() && fish.activeInHierarchy()) scene(hook).onContact(fish);
  }

  // A contact of a caught fish with a fresh object of that name.
  void touch(GameObject& self, const std::string& otherName) {
    GameObject& other = f.object(otherName, &root);
    self.script<Fish1>()->onContact(other);
  }
  void intoBucket(int number) { touch(*hooked[static_cast<std::size_t>(number - 1)], "bucket"); }

  bool usable() const { return btn.activeInHierarchy() && btn.button()->enabled(); }
  GameObject& fish(int number) const { return *swinging[static_cast<std::size_t>(number - 1)]; }
  GameObject& onHook(int number) const { return *hooked[static_cast<std::size_t>(number - 1)]; }

  ScriptFixture f;
  GameObject& root = f.object("root");
  GameObject& hook = f.object("hook", &root);
  GameObject& btn = f.object("btn", &root);
  GameObject& bucket = f.object("bucket", &root);
  GameObject& water = f.object("splash", &bucket);
  GameObject& dip = f.object("dip", &bucket);
  GameObject& controls = f.object("controls", &root);
  ControlObjects shared{f, root};
  std::vector<GameObject*> swinging, hooked;
  GameObject* caller = &controls;  // the instance the fishing button calls
};

class FishingTest : public ::testing::Test, public FishingPond {};

}  // namespace farm::testing
