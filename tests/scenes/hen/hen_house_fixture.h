#pragma once
// A hen house built in code: nine nests' resting hens and eggs, the six hens
// of the line, nine holders for eggs handed to characters, and HENSCENE on
// nine brown hens, the nine hens of the line, two loose eggs and the control
// holder, each wired as the scene's defaults wire it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/hen/hen_scene.h"
#include "support/control_objects.h"
#include "support/script_fixture.h"

namespace farm::testing {

class HenHouseTest : public ::testing::Test {
 public:
  static constexpr const char* kLineHens[9] = {"hen11", "hen2", "hen3", "hen4", "hen5", "hen6", "hen7", "hen8", "hen9"};

  HenHouseTest() {
    for (int n = 1; n <= 9; ++n) {
      nestHens.push_back(&off(f.object("nest hen " + std::to_string(n), &root)));
      nestEggs.push_back(&egg({-80.0f + 20.0f * static_cast<float>(n), 5.0f, 0.0f}, false));
      // Holders with different poses, so a hand-over that moved the egg would show.
      GameObject& holder = f.object("holder " + std::to_string(n), &root);
      holder.setLocalPosition({-50.0f + 9.0f * static_cast<float>(n), 20.0f, 0.0f});
      holder.setLocalScale(glm::vec3(0.5f + 0.2f * static_cast<float>(n)));
      holder.setLocalEulerAngles({0.0f, 0.0f, 10.0f * static_cast<float>(n)});
      holders.push_back(&holder);
    }
    for (int k = 0; k < 6; ++k) lineHens.push_back(&off(f.object("perch hen " + std::to_string(k + 1), &root)));
    for (int k = 0; k < 9; ++k)
      brownHens.push_back(&hen("hen1", {-40.0f + 10.0f * static_cast<float>(k), -40.0f, 0.0f}));
    for (int k = 0; k < 9; ++k)
      whiteHens.push_back(&hen(kLineHens[k], {-45.0f + 10.0f * static_cast<float>(k), -30.0f, 0.0f}));
    looseEggs = {&egg({-85.0f, -20.0f, 0.0f}, true), &egg({-78.0f, -20.0f, 0.0f}, true)};
    controls = &f.object("controls", &root);
    f.attach<HENSCENE>(*controls, henSceneClass());
    for (GameObject* o : scripted()) {
      wire(script(*o));
      if (o->activeSelf()) script(*o).start();
    }
  }

  void wire(HENSCENE& s) {
    s.NestHen = nestHens;
    s.Hen = lineHens;
    s.NestEgg = nestEggs;
    s.parent = holders;
    shared.wire(s);
  }

  static HENSCENE& script(GameObject& o) { return *o.script<HENSCENE>(); }

  // A contact of `self` with a fresh object of that name.
  void touch(GameObject& self, const std::string& otherName) { script(self).onContact(f.object(otherName, &root)); }

  // Every object a rule may switch, with its active flag, in one comparable list.
  std::vector<bool> switches() const {
    std::vector<bool> out;
    for (const auto* group : {&nestHens, &nestEggs, &lineHens, &brownHens, &whiteHens, &looseEggs})
      for (const GameObject* o : *group) out.push_back(o->activeSelf());
    return out;
  }

  std::vector<GameObject*> scripted() const {
    std::vector<GameObject*> out;
    for (const auto* group : {&brownHens, &whiteHens, &nestEggs, &looseEggs})
      out.insert(out.end(), group->begin(), group->end());
    out.push_back(controls);
    return out;
  }

  ScriptFixture f;
  GameObject& root = f.object("root");
  std::vector<GameObject*> nestHens, nestEggs, holders, lineHens, brownHens, whiteHens, looseEggs;
  ControlObjects shared{f, root};
  GameObject* controls = nullptr;

 private:
  static GameObject& off(GameObject& o) {
    o.setActive(false);
    return o;
  }
  GameObject& hen(const char* name, glm::vec3 at) {
    GameObject& o = f.object(name, &root);
    o.setLocalPosition(at);
    o.addImage();
    o.addCollider();
    o.addBody().setGravityScale(0.0f);
    f.attach<HENSCENE>(o, henSceneClass());
    return o;
  }
  // An egg as the scene has them: image, body at rest, collider, and the broken egg as child 0.
  GameObject& egg(glm::vec3 at, bool active) {
    GameObject& o = f.object("egg", &root);
    o.setLocalPosition(at);
    o.addImage();
    o.addCollider();
    o.addBody().setGravityScale(0.0f);
    off(f.object("broken egg", &o));
    f.attach<HENSCENE>(o, henSceneClass());
    o.setActive(active);
    return o;
  }
};

}  // namespace farm::testing
