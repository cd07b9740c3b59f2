/*
 * Gives hens and eggs their behaviour from one class, chosen by the object's name. An egg is
 * weightless while carried, and letting it go restores its fall and schedules its collider.
 * Contacts run through one shared table whose rows break an egg, settle a hen on a nest or on the
 * line, or hand an egg to a character. A settled hen is hidden, sent back to its start and
 * replaced by a resting one, while a broken egg stays in view until the delayed EggGEtFalse puts
 * it away.
 */
#include "scenes/hen/hen_scene.h"

#include <array>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

constexpr std::string_view kEgg = "egg";
constexpr std::string_view kNestHen = "hen1";
constexpr float kFallingGravity = 4.0f;
constexpr float kColliderDelay = 1.0f;  // after the let-go, whatever the collider's state
constexpr float kBrokenFor = 2.0f;

constexpr std::array<std::string_view, 9> kNests{"nest1", "nest2", "nest3", "nest4", "nest5",
                                                 "nest6", "nest7", "nest8", "nest9"};
constexpr std::array<std::string_view, 9> kCharacters{"character1", "character2", "character3",
                                                      "character4", "character5", "character6",
                                                      "character7", "character8", "character9"};

// The hens of the line and the element of `Hen` each one shows: the last three
// repeat the third, second and first, so six elements serve nine hens.
struct LineHen {
  std::string_view name;
  int element;
};
constexpr std::array<LineHen, 9> kLineHens{{{"hen11", 0},
                                            {"hen2", 1},
                                            {"hen3", 2},
                                            {"hen4", 3},
                                            {"hen5", 4},
                                            {"hen6", 5},
                                            {"hen7", 2},
                                            {"hen8", 1},
                                            {"hen9", 0}}};

RigidBody2D& bodyOf(GameObject& self) { return required(self.body(), self, "rigid body"); }

// Child 0 of an egg is the broken egg.
GameObject& brokenPiece(GameObject& egg) {
  // The count is tested before child 0 is asked for, so an egg without children reaches required()
  // as a null pointer along with the name of the missing part.
  return required(egg.childCount() > 0 ? &egg.child(0) : nullptr, egg, "child 0");
}

}  // namespace

// Nested in the class so that the lambdas in the table may call private handlers such as breakEgg,
// which a free function in the unnamed namespace could not.
struct HENSCENE::Tables {
  // All rows are tested on every contact; each name pair occurs once.
  static const std::vector<ContactRule<HENSCENE>>& contactRules() {
    static const std::vector<ContactRule<HENSCENE>> rules = [] {
      std::vector<ContactRule<HENSCENE>> r;
      r.push_back({kEgg, "limit", [](HENSCENE& s) { s.breakEgg(); }});
      // n counts from 0, so the row for "nest4" holds 3 and switches on NestHen[3] and NestEgg[3].
      for (std::size_t n = 0; n < kNests.size(); ++n)
        r.push_back({kNestHen, kNests[n], [n](HENSCENE& s) { s.settleOnNest(static_cast<int>(n)); }});
      // Capturing the hen by reference is sound here because it refers to an element of the static
      // table kLineHens, which outlives the rules.
      for (const LineHen& hen : kLineHens)
        r.push_back({hen.name, "line1", [&hen](HENSCENE& s) { s.settleOnLine(hen.element); }});
      for (std::size_t n = 0; n < kCharacters.size(); ++n)
        r.push_back({kEgg, kCharacters[n], [n](HENSCENE& s) { s.handTo(static_cast<int>(n)); }});
      return r;
    }();
    return rules;
  }
};

void HENSCENE::start() { RecordStartPosition(); }

void HENSCENE::onDrag() {
  FollowPointer();
  GameObject& self = gameObject();
  // The name is tested first, so a rigid body is required of an egg but not of a hen.
  if (self.name() == kEgg) bodyOf(self).setGravityScale(0.0f);
}

// The collider call is asked for before the egg starts to fall.
void HENSCENE::onEndDrag() {
  GameObject& self = gameObject();
  if (self.name() != kEgg) return;
  invoke("BoxColliderGetTrue", kColliderDelay);
  bodyOf(self).setGravityScale(kFallingGravity);
}

void HENSCENE::onContact(GameObject& other) { runContactRules<HENSCENE>(*this, other, Tables::contactRules()); }

void HENSCENE::BoxColliderGetTrue() {
  GameObject& self = gameObject();
  required(self.collider(), self, "box collider").setEnabled(true);
}

// The egg leaves in its whole look: broken piece hidden, image back, then switched off.
void HENSCENE::EggGEtFalse() {
  GameObject& self = gameObject();
  brokenPiece(self).setActive(false);
  required(self.image(), self, "image").setEnabled(true);
  self.setActive(false);
}

void HENSCENE::breakEgg() {
  GameObject& self = gameObject();
  brokenPiece(self).setActive(true);
  required(self.image(), self, "image").setEnabled(false);
  // The egg object stays active for these 2 s, with the broken piece standing in for its image;
  // EggGEtFalse then reverses both changes before hiding it.
  invoke("EggGEtFalse", kBrokenFor);
}

void HENSCENE::settleOnNest(int nest) {
  gameObject().setActive(false);
  // The hen is already hidden, so its return to the position recorded in start() isn't seen; if it
  // is switched on again it is no longer at the nest.
  ReturnToStart();
  NestHen[static_cast<std::size_t>(nest)].setActive(true);
  NestEgg[static_cast<std::size_t>(nest)].setActive(true);
}

void HENSCENE::settleOnLine(int element) {
  gameObject().setActive(false);
  ReturnToStart();
  // "hen2" and "hen8" both arrive with element 1, so the second of them finds its line hen already
  // on.
  Hen[static_cast<std::size_t>(element)].setActive(true);
}

// Changes the parent alone: the egg stays active, and neither its position nor its gravity is set
// here. Holder 0 stands for "character1".
void HENSCENE::handTo(int holder) { gameObject().setParent(&parent[static_cast<std::size_t>(holder)]); }

const ScriptClass& henSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<HENSCENE> c("HENSCENE");
    c.draggable()
        .field("NestHen", &HENSCENE::NestHen)
        .field("Hen", &HENSCENE::Hen)
        .field("NestEgg", &HENSCENE::NestEgg)
        .field("parent", &HENSCENE::parent);
    HENSCENE::declare(c);
    // The last two are started through invoke by these exact strings, so the unusual capitals in
    // "EggGEtFalse" must stay the same in breakEgg and here.
    c.method("OnBtnSetting", &HENSCENE::OnBtnSetting)
        .method("BoxColliderGetTrue", &HENSCENE::BoxColliderGetTrue)
        .method("EggGEtFalse", &HENSCENE::EggGEtFalse);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
