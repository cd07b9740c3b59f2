#pragma once
// What the cow and sheep yards share beyond the activity controls: the fan and
// the bunch of grass the child feeds to an animal or hands to a character.
// "fan", the yards' own last button, runs the fan for 2 s; every press asks for
// its own stop and the first one to run stops the fan. The grass's drag, its
// feeding chain (gone at 3 s, back home but held at 5 s, free again at 6 s) and
// the hand-over to "character1".."character8" are one piece; each yard gives
// only the box the grass is kept in while dragged.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"
#include "interaction/drag_steps.h"
#include "shell/activity_controls.h"

namespace farm {

class Yard : public ActivityControls<ReturningScript> {
 public:
  Ref<GameObject> fan1;       // the fan at rest
  Ref<GameObject> fan2;       // the fan running
  RefArray<GameObject> item;  // 0-7: the grass's holders at "character1".."character8"; 8: while dragged
  Ref<GameObject> grass;      // carries the eating animation

  void OnBtnSetting();
  void Fan1GTetFalse();
  void GrassGetTrue();
  void GrassGet1True();
  void GrassGet2True();

  static constexpr std::array<std::string_view, 8> kCharacters{"character1", "character2", "character3", "character4",
                                                               "character5", "character6", "character7", "character8"};

  // Each yard declares these at its own places among its fields.
  template <class S>
  static void declareFan(ScriptClassBuilder<S>& c) {
    using Method = void (S::*)();
    c.field("fan1", Object<S>{&Yard::fan1})
        .field("fan2", Object<S>{&Yard::fan2})
        .method("OnBtnSetting", Method{&Yard::OnBtnSetting})
        .method("Fan1GTetFalse", Method{&Yard::Fan1GTetFalse});
  }
  template <class S>
  static void declareItem(ScriptClassBuilder<S>& c) {
    using Objects = RefArray<GameObject> S::*;
    c.field("item", Objects{&Yard::item});
  }
  template <class S>
  static void declareGrass(ScriptClassBuilder<S>& c) {
    c.field("grass", Object<S>{&Yard::grass});
  }
  // The feeding chain's three delayed methods.
  template <class S>
  static void declareFeeding(ScriptClassBuilder<S>& c) {
    using Method = void (S::*)();
    c.method("GrassGetTrue", Method{&Yard::GrassGetTrue})
        .method("GrassGet1True", Method{&Yard::GrassGet1True})
        .method("GrassGet2True", Method{&Yard::GrassGet2True});
  }
  // The rows "grass" on "character1".."character8", in that order.
  template <class S>
  static void addHandOverRules(std::vector<ContactRule<S>>& rules) {
    for (std::size_t k = 0; k < kCharacters.size(); ++k)
      rules.push_back({"grass", kCharacters[k], [k](S& s) { s.handGrassTo(k); }});
  }

 protected:
  Yard(ActivityTraits traits, ClampArea grassArea) : ActivityControls(traits), grassArea_(grassArea) {}

  // Held under item[8] with no collider, so it touches nothing until let go.
  void dragGrass();
  void releaseGrass();
  // The grass vanishes into the animal; `eating`, when the yard has one, bursts before the chain starts.
  void feedGrass(ParticleEmitter* eating);
  void handGrassTo(std::size_t holder);

 private:
  // The builder takes S's own members; these are inherited ones.
  template <class S>
  using Object = Ref<GameObject> S::*;

  // The own object's first script of this class: the one the chain holds and frees.
  Script& ownClassScript();

  ClampArea grassArea_;
};

}  // namespace farm
