/*
 * Builds a fresh yard for each test and lets the test drive its scripts by hand. The constructor
 * makes the scene objects first, then eight props that each carry a CowScene, and at last wires
 * and starts every script. All eight instances point at the same scene objects but keep their own
 * counters, so a contact or drag on one prop shows in state the whole yard shares. Tests act
 * through touch, pointAt and script, let time pass with f.calls.advance, and read the washing
 * results back with latherOf and dirtOf.
 */
#pragma once
// A cow yard built in code: every object the rules switch, and CowScene on
// the three animals, the soap, the hose, the grass, the bucket and the control
// holder, each wired like the scene data wires it.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/cow/cow_scene.h"
#include "support/control_objects.h"
#include "support/script_fixture.h"

namespace farm::testing {

class CowYardTest : public ::testing::Test {
 public:
  CowYardTest() {
    // Three groups of five in a row: group 1 owns 0 to 4, group 2 owns 5 to 9, group 3 owns 10 to
    // 14, and latherOf relies on this layout. The lather starts transparent, while the dirt starts
    // opaque.
    for (int k = 0; k < 15; ++k) bubbles.push_back(withImage("lather " + std::to_string(k), 0));
    for (int k = 0; k < 3; ++k) {
      bubble1.push_back(&off(f.object("bubble1 " + std::to_string(k), &root)));
      eating.push_back(&f.object("eating " + std::to_string(k), &root).addParticles());
      dirts.push_back(withImage("dirt " + std::to_string(k), 255));
      pipes.push_back(&f.object("pipe" + std::to_string(k + 1), &root));
      // The collider starts off, so a test can see the soap enable it and the rinse leave it
      // alone.
      pipes.back()->addCollider().setEnabled(false);
      pipes.back()->setActive(false);
    }
    // Holders with different poses, so a reparenting that moved the grass would show.
    for (int k = 0; k < 9; ++k) {
      GameObject& holder = f.object("item " + std::to_string(k), &root);
      holder.setLocalPosition({10.0f * static_cast<float>(k), -3.0f, 0.0f});
      holder.setLocalScale(glm::vec3(1.0f + 0.25f * static_cast<float>(k)));
      items.push_back(&holder);
    }
    for (int k = 0; k < 6; ++k) soaps.push_back(&off(f.object("soap" + std::to_string(k + 1), &root)));
    grassAnim.addAnimator();
    clip.addAudio();
    shower.addAudio();
    shower.audio()->play();
    limit1.setActive(false);
    milk.setActive(false);
    milk1.setActive(false);
    fan2.setActive(false);

    cow = &prop("cow", {-70.0f, -10.0f, 0.0f}, 0.40756f);
    cow1 = &prop("cow1", {-50.0f, -20.0f, 0.0f}, 0.388f);
    cow2 = &prop("cow2", {-30.0f, -25.0f, 0.0f}, 0.50449f);
    soap = &prop("soap", {60.0f, 10.0f, 0.0f});
    hose = &prop("water pipe", {60.0f, -10.0f, 0.0f});
    grass = &prop("grass", {80.0f, 10.0f, 0.0f});
    bucket = &prop("milk bucket", {80.0f, -30.0f, 0.0f});
    controls = &prop("controls", {0.0f, 50.0f, 0.0f});
    // This needs a second pass, because wire hands cow, cow1 and cow2 to every script and those
    // pointers are unset until the props exist. start comes after wire so that it finds the
    // references in place.
    for (GameObject* o : {cow, cow1, cow2, soap, hose, grass, bucket, controls}) {
      CowScene& s = script(*o);
      wire(s);
      s.start();
    }
  }

  // Wires every field, as the scene's defaults do.
  void wire(CowScene& s) {
    s.bubbles = images(bubbles);
    s.bubble1 = bubble1;
    s.item = items;
    s.pipe = &pipe;
    s.dirt = dirts[0]->image();
    s.dirt2 = dirts[1]->image();
    s.dirt3 = dirts[2]->image();
    s.milk = &milk;
    s.limit1 = &limit1;
    s.limit2 = &limit2;
    // The numbers are shifted by one: the field cow1 gets the object cow, cow2 gets cow1 and cow3
    // gets cow2.
    s.cow1 = cow;
    s.cow2 = cow1;
    s.cow3 = cow2;
    s.milk1 = &milk1;
    s.grass = &grassAnim;
    shared.wire(s);
    s.soap1 = soaps[0];
    s.soap2 = soaps[1];
    s.soap3 = soaps[2];
    s.soap4 = soaps[3];
    s.soap5 = soaps[4];
    s.soap6 = soaps[5];
    s.pipe1 = pipes[0];
    s.pipe2 = pipes[1];
    s.pipe3 = pipes[2];
    s.fan1 = &fan1;
    s.fan2 = &fan2;
    s.eating = eating;
    s.clip = clip.audio();
    s.shower = shower.audio();
  }

  static CowScene& script(GameObject& o) { return *o.script<CowScene>(); }

  // A contact of `self` with a fresh object of that name.
  void touch(GameObject& self, const std::string& otherName) {
    // The contact goes straight to the script, so neither active flags nor colliders hold it back;
    // a test that depends on them must check them itself.
    GameObject& other = f.object(otherName, &root);
    script(self).onContact(other);
  }

  // Lather alphas of one washing group (1..3).
  std::array<int, 5> latherOf(int group) const {
    std::array<int, 5> out{};
    // The group must be 1 to 3, as the index is not checked; group 2 reads bubbles 5 to 9.
    for (int k = 0; k < 5; ++k) out[k] = bubbles[(group - 1) * 5 + k]->image()->color().a;
    return out;
  }
  int dirtOf(int group) const { return dirts[group - 1]->image()->color().a; }

  // Pointer at a world point (x, y) on the fixture's camera.
  void pointAt(float x, float y) { f.pointAt(x, y); }

  // Members are initialised in the order declared: f must stay first, since root and the other
  // objects are created through it, and root must come before everything that hangs under it.
  ScriptFixture f;
  GameObject& root = f.object("root");
  std::vector<GameObject*> bubbles, bubble1, dirts, pipes, items, soaps;
  std::vector<ParticleEmitter*> eating;
  GameObject& pipe = off(f.object("pipe", &root));
  GameObject& milk = f.object("milk", &root);
  GameObject& limit1 = f.object("limit1", &root);
  GameObject& limit2 = f.object("limit2", &root);
  GameObject& milk1 = f.object("milk1", &root);
  GameObject& grassAnim = f.object("grass bunch", &root);
  ControlObjects shared{f, root};
  GameObject& fan1 = f.object("fan1", &root);
  GameObject& fan2 = f.object("fan2", &root);
  GameObject& clip = f.object("clip", &root);
  GameObject& shower = f.object("shower", &root);
  // These hold no value until the constructor's prop calls, so nothing that runs earlier may use
  // them.
  GameObject *cow, *cow1, *cow2, *soap, *hose, *grass, *bucket, *controls;

 private:
  static GameObject& off(GameObject& o) {
    o.setActive(false);
    return o;
  }
  GameObject* withImage(const std::string& name, std::uint8_t alpha) {
    GameObject& o = f.object(name, &root);
    o.addImage().setColor({255, 255, 255, alpha});
    return &o;
  }
  static std::vector<Image*> images(const std::vector<GameObject*>& objects) {
    std::vector<Image*> out;
    for (GameObject* o : objects) out.push_back(o->image());
    return out;
  }
  GameObject& prop(const std::string& name, glm::vec3 at, float scale = 1.0f) {
    GameObject& o = f.object(name, &root);
    o.setLocalPosition(at);
    o.setLocalScale(glm::vec3(scale));
    o.addImage();
    o.addCollider();
    f.attach<CowScene>(o, cowSceneClass());
    return o;
  }
};

}  // namespace farm::testing
