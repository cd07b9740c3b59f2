#pragma once
// A garden built in code: the bed, the three groups of watering spots, the
// three kind objects, eleven flowers of each kind, the three seed bags with
// their own classes, and the can carrying all three classes. Each class's
// flowers1 and flowers2 hold the other two kinds' flowers, as the scene data has it.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/garden/beeg1.h"
#include "scenes/garden/beeg2.h"
#include "scenes/garden/beeg3.h"
#include "support/script_fixture.h"

namespace farm::testing {

struct GardenClass {
  const char* name;
  const ScriptClass& (*cls)();
  const char* prefix;
};

inline const std::array<GardenClass, 3> kGardenClasses{{
    {"BEEG1", beeg1Class, "col"},
    {"BEEG2", beeg2Class, "cal"},
    {"BEEG3", beeg3Class, "coll"},
}};

// The other two kinds of kind k (0-based), in kind order.
inline std::array<int, 2> otherKinds(int k) {
  return k == 0 ? std::array{1, 2} : k == 1 ? std::array{0, 2} : std::array{0, 1};
}

class GardenTest : public ::testing::Test {
 public:
  GardenTest() {
    for (int k = 0; k < 3; ++k) {
      groups[k] = &f.object("targets " + std::to_string(k + 1), &root);
      kindObjects[k] = &f.object("sign " + std::to_string(k + 1), &root);
      for (int n = 0; n < 11; ++n)
        flowers[k][n] = &f.object("flower " + std::to_string(k + 1) + "." + std::to_string(n + 1), &root);
    }
    setEverything(false);  // nothing planted yet
    for (int k = 0; k < 3; ++k) bags[k] = &prop("beeg" + std::to_string(k + 1), {-80.0f, 30.0f - 20.0f * k, 0.0f});
    can = &prop("Waterpot", {80.0f, -20.0f, 0.0f});
    for (int k = 0; k < 3; ++k) wire(script(*bags[k], k), k);
    for (int k = 0; k < 3; ++k) wire(script(*can, k), k);
    for (GameObject* o : {bags[0], bags[1], bags[2], can})
      for (const auto& s : o->scripts()) s->start();
  }

  // The garden fields of the script of class k (0-based) on `o`.
  static Script& scriptOf(GameObject& o, int k) {
    for (const auto& s : o.scripts())
      if (s->scriptClass().name == kGardenClasses[k].name) return *s;
    throw std::logic_error("no " + std::string(kGardenClasses[k].name) + " on " + o.name());
  }
  static GardenFields& script(GameObject& o, int k) { return fields(scriptOf(o, k)); }
  static GardenFields& fields(Script& s) { return dynamic_cast<GardenFields&>(s); }

  // A contact of the class-k script on `self` with a fresh object of that name.
  void touch(GameObject& self, int k, const std::string& otherName) {
    scriptOf(self, k).onContact(f.object(otherName, &root));
  }

  void setEverything(bool on) {
    for (int k = 0; k < 3; ++k) {
      groups[k]->setActive(on);
      kindObjects[k]->setActive(on);
      for (GameObject* flower : flowers[k]) flower->setActive(on);
    }
  }
  int flowersOn(int k) const {
    int n = 0;
    for (GameObject* flower : flowers[k]) n += flower->activeSelf() ? 1 : 0;
    return n;
  }
  int allFlowersOn() const { return flowersOn(0) + flowersOn(1) + flowersOn(2); }

  ScriptFixture f;
  GameObject& root = f.object("root");
  std::array<GameObject*, 3> groups{}, kindObjects{}, bags{};
  std::array<std::array<GameObject*, 11>, 3> flowers{};
  GameObject* can = nullptr;
  std::vector<GameObject*> items;  // item1 and item2 of each prop, in prop order

  void wire(GardenFields& s, int k) {
    s.flowercollider1 = groups[0];
    s.flowercollider2 = groups[1];
    s.flowercollider3 = groups[2];
    std::array<Ref<GameObject>*, 11> own{&s.flower1, &s.flower2, &s.flower3, &s.flower4,  &s.flower5, &s.flower6,
                                         &s.flower7, &s.flower8, &s.flower9, &s.flower10, &s.flower11};
    for (int n = 0; n < 11; ++n) *own[n] = flowers[k][n];
    s.beeg1 = kindObjects[0];
    s.beeg2 = kindObjects[1];
    s.beeg3 = kindObjects[2];
    const auto others = otherKinds(k);
    s.flowers1 = std::vector<GameObject*>(flowers[others[0]].begin(), flowers[others[0]].end());
    s.flowers2 = std::vector<GameObject*>(flowers[others[1]].begin(), flowers[others[1]].end());
  }

  // A prop with its resting picture and its dragged picture, and the item fields of every script set.
  GameObject& prop(const std::string& name, glm::vec3 at) {
    GameObject& o = f.object(name, &root);
    o.setLocalPosition(at);
    o.addCollider();
    GameObject& item1 = f.object(name + " at rest", &o);
    item1.addImage();
    GameObject& item2 = f.object(name + " dragged", &o);
    item2.setActive(false);
    items.push_back(&item1);
    items.push_back(&item2);
    const bool isCan = name == "Waterpot";
    for (int k = 0; k < 3; ++k) {
      if (!isCan && name != "beeg" + std::to_string(k + 1)) continue;
      GardenFields& s = fields(f.attach<Script>(o, kGardenClasses[k].cls()));
      s.item1 = item1.image();
      s.item2 = &item2;
    }
    return o;
  }
};

}  // namespace farm::testing
