#pragma once
// A sheep yard built in code: the stand, the sixty wool colliders (the first
// twenty the pieces "wool1".."wool20" with their bodies and disabled Wool
// scripts), the bucket's four fills, and SheepScene on the three sheep, the
// trimmer, the grass and the control holder, wired as the scene data wires them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/sheep/sheep_scene.h"
#include "scenes/sheep/wool.h"
#include "support/control_objects.h"
#include "support/expect_at.h"
#include "support/script_fixture.h"

namespace farm::testing {

class SheepYardTest : public ::testing::Test {
 public:
  SheepYardTest() {
    top.addCollider();
    limit.setActive(false);
    // Offset and scaled, so a cut that moved a piece would show.
    parent.setLocalPosition({5.0f, -4.0f, 0.0f});
    parent.setLocalScale(glm::vec3(0.5f));
    for (int k = 0; k < 4; ++k) fills.push_back(&off(f.object("fill " + std::to_string(k), &root)));
    makeWool();
    makeItems();
    grassBunch.addAnimator();
    sound1.addAudio();
    sound2.addAudio();
    fan2.setActive(false);

    sheep1 = &prop("sheep1", {-30.0f, -20.0f, 0.0f}, 0.3589202f);
    sheep2 = &prop("sheep2", {-10.0f, -25.0f, 0.0f}, 0.4496732f);
    sheep3 = &prop("sheep3", {10.0f, -20.0f, 0.0f}, 0.4496732f);
    trimmer = &prop("trimmer", {70.0f, 20.0f, 0.0f});
    trimmer->setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    grass = &prop("grass", {80.0f, -10.0f, 0.0f});
    controls = &prop("controls", {0.0f, 50.0f, 0.0f});
    for (GameObject* o : {sheep1, sheep2, sheep3, trimmer, grass, controls}) {
      SheepScene& s = script(*o);
      wire(s);
      s.start();
    }
  }

  // Twenty pieces of wool, each with a Wool script on the four fills, then forty tufts.
  void makeWool() {
    for (int k = 0; k < 60; ++k) {
      const bool piece = k < 20;
      GameObject& w = f.object(piece ? "wool" + std::to_string(k + 1) : "tuft " + std::to_string(k), &root);
      w.setLocalPosition({-10.0f + static_cast<float>(k % 10), 10.0f + static_cast<float>(k / 10), 0.0f});
      // Every collider starts the other way round from where the stand puts it.
      w.addCollider().setEnabled(!piece);
      if (piece) {
        RigidBody2D& body = w.addBody();
        body.setGravityScale(0.0f);
        body.setConstraints({.freezePositionX = true, .freezePositionY = true, .freezeRotation = true});
        Wool& script = f.attach<Wool>(w, woolClass());
        script.wool = fills;
        script.setEnabled(false);
      }
      wool.push_back(&w);
    }
  }
  // Nine holders, each further along and larger.
  void makeItems() {
    for (int k = 0; k < 9; ++k) {
      GameObject& holder = f.object("item " + std::to_string(k), &root);
      holder.setLocalPosition({10.0f * static_cast<float>(k), -3.0f, 0.0f});
      holder.setLocalScale(glm::vec3(1.0f + 0.25f * static_cast<float>(k)));
      items.push_back(&holder);
    }
  }

  void wire(SheepScene& s) {
    s.top = top.collider();
    s.grass = &grassBunch;
    s.parent = &parent;
    s.limit = &limit;
    s.sheep1 = sheep1;
    s.sheep2 = sheep2;
    s.sheep3 = sheep3;
    shared.wire(s);
    s.fan1 = &fan1;
    s.fan2 = &fan2;
    s.item = items;
    std::vector<BoxCollider*> colliders;
    for (GameObject* w : wool) colliders.push_back(w->collider());
    s.wool = colliders;
    s.sound1 = sound1.audio();
    s.sound2 = sound2.audio();
  }

  static SheepScene& script(GameObject& o) { return *o.script<SheepScene>(); }
  static Wool& woolScript(GameObject& o) { return *o.script<Wool>(); }
  GameObject& sheepNamed(const std::string& name) { return *f.scene.find(name); }
  GameObject& piece(int n) { return *wool[static_cast<std::size_t>(n - 1)]; }

  // A contact of `self` with a fresh object of that name.
  void touch(GameObject& self, const std::string& otherName) {
    GameObject& other = f.object(otherName, &root);
    for (const auto& s : self.scripts()) s->onContact(other);
  }
  // A contact of `self` with an object of the fixture.
  void touch(GameObject& self, GameObject& other) {
    for (const auto& s : self.scripts()) s->onContact(other);
  }

  void pointAt(float x, float y) { f.pointAt(x, y); }

  ScriptFixture f;
  GameObject& root = f.object("root");
  GameObject& top = f.object("top", &root);
  GameObject& limit = f.object("limit", &root);
  GameObject& parent = f.object("cut wool", &root);
  std::vector<GameObject*> fills, wool, items;
  GameObject& grassBunch = f.object("grass bunch", &root);
  ControlObjects shared{f, root, "music"};
  GameObject& fan1 = f.object("fan1", &root);
  GameObject& fan2 = f.object("fan2", &root);
  GameObject& sound1 = f.object("trimmer buzz", &root);
  GameObject& sound2 = f.object("steps", &root);
  GameObject *sheep1, *sheep2, *sheep3, *trimmer, *grass, *controls;

 private:
  static GameObject& off(GameObject& o) {
    o.setActive(false);
    return o;
  }
  GameObject& prop(const std::string& name, glm::vec3 at, float scale = 1.0f) {
    GameObject& o = f.object(name, &root);
    o.setLocalPosition(at);
    o.setLocalScale(glm::vec3(scale));
    o.addImage();
    o.addCollider();
    f.attach<SheepScene>(o, sheepSceneClass());
    return o;
  }
};

inline void expectScale(const GameObject& o, float s, const std::string& what) {
  const glm::vec3 scale = o.localScale();
  EXPECT_FLOAT_EQ(scale.x, s) << o.name() << " " << what;
  EXPECT_FLOAT_EQ(scale.y, s) << o.name() << " " << what;
  EXPECT_FLOAT_EQ(scale.z, s) << o.name() << " " << what;
}

}  // namespace farm::testing
