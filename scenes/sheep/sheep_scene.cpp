/*
 * Runs every prop of the sheep yard from one class, choosing the steps by the object's name. Drags
 * come in through onDrag and onEndDrag, while touches go through one shared table of name pairs
 * that leads to arrive, depart, cut or the grass steps of Yard. The sheep's scripts, the stand and
 * its exit work as one lock: arrive holds the other two sheep and opens the exit, and depart
 * undoes that. start has to record the home position before anything calls ReturnToStart.
 */
#include "scenes/sheep/sheep_scene.h"

#include <vector>

#include "interaction/contact_rules.h"
#include "scenes/sheep/wool.h"

namespace farm {

namespace {

constexpr ClampArea kSheepArea{-40, 100, -30, 15};  // the grass shares the sheep's box
constexpr ClampArea kTrimmerArea{-100, 100, -50, 50};
constexpr glm::vec3 kTrimmerUpright{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kTrimmerAtRest{0.0f, 0.0f, -77.772f};
constexpr float kCutGravity = 2.0f;

constexpr std::array<std::string_view, SheepScene::kCuttableWool> kWoolPieces{
    "wool1",  "wool2",  "wool3",  "wool4",  "wool5",  "wool6",  "wool7",  "wool8",  "wool9",  "wool10",
    "wool11", "wool12", "wool13", "wool14", "wool15", "wool16", "wool17", "wool18", "wool19", "wool20"};

SheepScene& sheepScriptOf(GameObject& object) {
  return required(object.script<SheepScene>(), object, "SheepScene script");
}

// The pointer leads into the static table, so it stays valid; null means the prop is not a sheep,
// such as the trimmer or the grass.
const SheepScene::Sheep* sheepNamed(std::string_view name) {
  for (const auto& s : SheepScene::kSheep)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace

// "sheep3" keeps its collider on the stand; the others' order differs for it too.
const std::array<SheepScene::Sheep, 3> SheepScene::kSheep{{
    {"sheep1", &SheepScene::sheep1, 0.3589202f, true, {&SheepScene::sheep2, &SheepScene::sheep3}},
    {"sheep2", &SheepScene::sheep2, 0.4496732f, true, {&SheepScene::sheep1, &SheepScene::sheep3}},
    {"sheep3", &SheepScene::sheep3, 0.4496732f, false, {&SheepScene::sheep2, &SheepScene::sheep1}},
}};

// Nested in the class so that the rows can call its private steps and the protected ones of Yard.
struct SheepScene::Tables {
  // Each name pair occurs once, so one contact fires at most one row; all rows are tested.
  static const std::vector<ContactRule<SheepScene>>& contactRules() {
    // Built on the first contact and then shared by every prop: 3 arrivals, 3 departures, the
    // buzz, 20 cuts, the feeding and 8 hand-overs make 36 rows.
    static const std::vector<ContactRule<SheepScene>> rules = [] {
      std::vector<ContactRule<SheepScene>> r;
      // Capturing s by reference is sound because it names an element of the static kSheep, which
      // outlives the loop and the table.
      for (const auto& s : kSheep) r.push_back({s.name, "top", [&s](SheepScene& y) { y.arrive(s); }});
      for (const auto& s : kSheep) r.push_back({s.name, "limit2", [&s](SheepScene& y) { y.depart(s); }});
      r.push_back({"trimmer", "sound", [](SheepScene& y) { y.sound1->play(); }});
      // These rows take the touched object as well, since cut works on the piece and not on the
      // trimmer that owns the script.
      for (auto piece : kWoolPieces)
        r.push_back({"trimmer", piece, [](SheepScene& y, GameObject& touched) { y.cut(touched); }});
      // This yard has no particle burst for eating, hence the null.
      r.push_back({"grass", "face", [](SheepScene& y) { y.feedGrass(nullptr); }});
      Yard::addHandOverRules(r);
      return r;
    }();
    return rules;
  }
};

SheepScene::SheepScene() : Yard({.reloadScene = scenes::kSheepYard}, kSheepArea) {}

void SheepScene::start() { RecordStartPosition(); }

void SheepScene::onDrag() {
  FollowPointer();
  GameObject& self = gameObject();
  if (sheepNamed(self.name())) {
    // arrive may have switched this collider off; the sheep needs it again to touch "limit2".
    required(self.collider(), self, "box collider").setEnabled(true);
    // Clamping comes after FollowPointer, which would otherwise move the sheep back out of the
    // box.
    ClampToArea(kSheepArea);
    sound2->play();
    BringToFront();
  }
  if (self.name() == "trimmer") {
    self.setLocalEulerAngles(kTrimmerUpright);
    ClampToArea(kTrimmerArea);
  }
  if (self.name() == "grass") dragGrass();
}

// Before its first drag the trimmer keeps the scene data's pose; from then on it rests tilted.
void SheepScene::onEndDrag() {
  // A sheep has no branch here: letting it go does not send it home, only depart does.
  GameObject& self = gameObject();
  if (self.name() == "trimmer") {
    self.setLocalEulerAngles(kTrimmerAtRest);
    ReturnToStart();
    sound1->stop();
  }
  if (self.name() == "grass") releaseGrass();
}

void SheepScene::onContact(GameObject& other) { runContactRules<SheepScene>(*this, other, Tables::contactRules()); }

void SheepScene::GetTrue() { sheepScriptOf(gameObject()).setEnabled(true); }

// Whichever sheep stands on the stand, wool 0-19 are the cuttable ones.
void SheepScene::arrive(const Sheep& sheep) {
  GameObject& self = gameObject();
  self.setLocalScale({1.0f, 1.0f, 1.0f});
  // With the stand closed and "limit2" open, the next step for this sheep is to leave.
  top->setEnabled(false);
  if (sheep.colliderOffOnStand) required(self.collider(), self, "box collider").setEnabled(false);
  limit->setActive(true);
  // Only the scripts of the other two are switched off; their objects stay active.
  for (auto other : sheep.others) sheepScriptOf(*(this->*other)).setEnabled(false);
  for (std::size_t k = 0; k < kCuttableWool; ++k) wool[k].setEnabled(true);
  for (std::size_t k = kCuttableWool; k < kWoolColliders; ++k) wool[k].setEnabled(false);
}

// The sheep that left rests for a second; the other two can be dragged at once.
void SheepScene::depart(const Sheep& sheep) {
  const float s = sheep.restScale;
  gameObject().setLocalScale({s, s, s});
  top->setEnabled(true);
  limit->setActive(false);
  ReturnToStart();
  // Only this script is held, and GetTrue frees it a second later, so the delayed call has to run
  // while the script is off.
  sheepScriptOf(gameObject()).setEnabled(false);
  for (auto other : sheep.others) sheepScriptOf(*(this->*other)).setEnabled(true);
  invoke("GetTrue", 1.0f);
  // All 60 go off, so the trimmer finds no wool collider to touch until the next arrival.
  for (std::size_t k = 0; k < kWoolColliders; ++k) wool[k].setEnabled(false);
}

// A cut piece drops straight down and can be carried from then on.
void SheepScene::cut(GameObject& piece) {
  RigidBody2D& body = required(piece.body(), piece, "rigid body");
  body.setGravityScale(kCutGravity);
  // Under the shared parent the piece no longer moves or scales with the sheep when that goes
  // home.
  piece.setParent(&*parent);
  required(piece.script<Wool>(), piece, "Wool script").setEnabled(true);
  body.setConstraints({.freezePositionX = true});
}

// The name "GetTrue" must match the string depart passes to invoke. The fields are declared in the
// order the header lists them, inherited ones included.
const ScriptClass& sheepSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<SheepScene> c("SheepScene");
    c.draggable().field("top", &SheepScene::top);
    Yard::declareGrass(c);
    c.field("parent", &SheepScene::parent)
        .field("limit", &SheepScene::limit)
        .field("sheep1", &SheepScene::sheep1)
        .field("sheep2", &SheepScene::sheep2)
        .field("sheep3", &SheepScene::sheep3);
    Yard::declare(c);
    Yard::declareFan(c);
    Yard::declareItem(c);
    c.field("wool", &SheepScene::wool)
        .field("sound1", &SheepScene::sound1)
        .field("sound2", &SheepScene::sound2)
        .method("GetTrue", &SheepScene::GetTrue);
    Yard::declareFeeding(c);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
