#pragma once
// What the cow and sheep yards share beyond the fan: the bunch of grass the
// child feeds to an animal or hands to a character. Its drag, its feeding
// chain (gone at 3 s, back home but held at 5 s, free again at 6 s) and the
// hand-over to "character1".."character8" are one piece; each yard gives only
// the box the grass is kept in while dragged.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"
#include "shell/activity_with_fan.h"

namespace farm {

class Yard : public ActivityWithFan {
 public:
  RefArray<GameObject> item;  // 0-7: the grass's holders at "character1".."character8"; 8: while dragged
  Ref<GameObject> grass;      // carries the eating animation

  void GrassGetTrue();
  void GrassGet1True();
  void GrassGet2True();

  static constexpr std::array<std::string_view, 8> kCharacters{"character1", "character2", "character3",
                                                               "character4", "character5", "character6",
                                                               "character7", "character8"};

  template <class S>
  static void declareItem(ScriptClassBuilder<S>& c) {
    c.field("item", static_cast<RefArray<GameObject> S::*>(&Yard::item));
  }
  template <class S>
  static void declareGrass(ScriptClassBuilder<S>& c) {
    c.field("grass", static_cast<Ref<GameObject> S::*>(&Yard::grass));
  }
  // The feeding chain's three delayed methods.
  template <class S>
  static void declareFeeding(ScriptClassBuilder<S>& c) {
    c.method("GrassGetTrue", static_cast<void (S::*)()>(&Yard::GrassGetTrue))
        .method("GrassGet1True", static_cast<void (S::*)()>(&Yard::GrassGet1True))
        .method("GrassGet2True", static_cast<void (S::*)()>(&Yard::GrassGet2True));
  }
  // The rows "grass" on "character1".."character8", in that order.
  template <class S>
  static void addHandOverRules(std::vector<ContactRule<S>>& rules) {
    for (std::size_t k = 0; k < kCharacters.size(); ++k)
      rules.push_back({"grass", kCharacters[k], [k](S& s) { s.handGrassTo(k); }});
  }

 protected:
  Yard(ActivityTraits traits, ClampArea grassArea) : ActivityWithFan(traits), grassArea_(grassArea) {}

  // Held under item[8] with no collider, so it touches nothing until let go.
  void dragGrass();
  void releaseGrass();
  // The grass vanishes into the animal; `eating`, when the yard has one, bursts before the chain starts.
  void feedGrass(ParticleEmitter* eating);
  void handGrassTo(std::size_t holder);

 private:
  // The own object's first script of this class: the one the chain holds and frees.
  Script& ownClassScript();

  ClampArea grassArea_;
};

}  // namespace farm
