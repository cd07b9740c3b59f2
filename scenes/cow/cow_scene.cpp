/*
 * Runs the washing, milking and feeding of a yard from one script class that sits on many props.
 * Drags branch on the object's own name, while contacts go through a rule table that pairs that
 * name with the other object's and calls a step with its table row. The rows hold member pointers,
 * so one step serves three animals or three washing groups, using the references and counters of
 * the instance it runs on. An arrival disables the other two animals' scripts, and a departure
 * enables all three again.
 */
#include "scenes/cow/cow_scene.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/contact_rules.h"

namespace farm {

namespace {

using Level = std::uint8_t;
// Image alpha by pass: the first soap pass gives 50, the fifth 255. The rinse table below runs the
// other way and ends at 0.
constexpr std::array<Level, 5> kSoapLevels{50, 100, 150, 200, 255};
constexpr std::array<Level, 5> kRinseLevels{255, 200, 150, 100, 0};
constexpr std::size_t kLatherPerGroup = 5;
constexpr std::int32_t kCounterWraps = 6;  // the sixth step changes nothing and starts again

constexpr std::array<std::string_view, 8> kMilkSpots{"1",     "1 (1)", "1 (2)", "1 (3)",
                                                     "1 (4)", "1 (5)", "1 (6)", "1 (7)"};
constexpr std::array<std::string_view, 3> kFaces{"face", "face1", "face2"};

// The level for a counter value 1..5; any other value changes no image.
std::optional<Level> levelFor(const std::array<Level, 5>& levels, std::int32_t count) {
  // The range is checked before the cast, since a count of 0 would otherwise become a huge index.
  // With the soap levels, a count of 3 gives 150 and a count of 6 gives nothing.
  if (count < 1 || count > static_cast<std::int32_t>(levels.size())) return std::nullopt;
  return levels[static_cast<std::size_t>(count - 1)];
}

void setLevel(Image& image, Level alpha) { image.setColor({255, 255, 255, alpha}); }

CowScene& cowScriptOf(GameObject& object) { return required(object.script<CowScene>(), object, "CowScene script"); }

}  // namespace

// One row per animal; `number` is its element in `bubble1`, and `restScale` is the size it gets
// back on departure.
struct CowScene::Animal {
  std::string_view name;
  Ref<GameObject> CowScene::*reference;
  std::size_t number;
  float restScale;
  std::array<Ref<GameObject> CowScene::*, 2> heldStill;  // scripts disabled at arrival, in this order
  std::array<bool, 9> washingObjects;                    // soap1..soap6, pipe1..pipe3 at arrival
};

// One row per washing group. Its lather is the five images from `firstLather` on, so a start of 5
// covers 5 to 9.
struct CowScene::WashingGroup {
  std::string_view contact;
  std::int32_t CowScene::*counter;
  std::size_t firstLather;
  Ref<GameObject> CowScene::*colliderObject;
  Ref<Image> CowScene::*dirtImage;
};

// Nested in CowScene so that the rows and the rule lambdas may name its private counters and
// steps.
struct CowScene::Tables {
  static const std::array<Animal, 3> animals;
  static const std::array<WashingGroup, 3> groups;
  static const std::array<Ref<GameObject> CowScene::*, 9> washingObjects;
  static const std::array<Ref<GameObject> CowScene::*, 3> releasedAtDeparture;
  static const std::vector<ContactRule<CowScene>>& contactRules();
  // Returns null for a prop that is no animal, which onDrag uses as its test.
  static const Animal* animalNamed(std::string_view name) {
    for (const auto& a : animals)
      if (a.name == name) return &a;
    return nullptr;
  }
};

// The animal named "cow1" is the one in `cow2`: names and references are off by one.
const std::array<CowScene::Animal, 3> CowScene::Tables::animals{{
    {"cow",
     &CowScene::cow1,
     0,
     0.40756f,
     {&CowScene::cow2, &CowScene::cow3},
     {true, true, false, false, false, false, true, false, false}},
    {"cow1",
     &CowScene::cow2,
     1,
     0.388f,
     {&CowScene::cow1, &CowScene::cow3},
     {false, false, true, true, false, false, false, true, false}},
    {"cow2",
     &CowScene::cow3,
     2,
     0.50449f,
     {&CowScene::cow2, &CowScene::cow1},
     {false, false, false, false, true, true, false, false, true}},
}};

const std::array<CowScene::WashingGroup, 3> CowScene::Tables::groups{{
    {"bubbles1", &CowScene::soapcount1, 0, &CowScene::pipe1, &CowScene::dirt},
    {"bubbles2", &CowScene::soapcount2, 5, &CowScene::pipe2, &CowScene::dirt2},
    {"bubbles3", &CowScene::soapcount3, 10, &CowScene::pipe3, &CowScene::dirt3},
}};

// The order must match the flags in Animal::washingObjects: for "cow", flags 0, 1 and 6 stand for
// soap1, soap2 and pipe1.
const std::array<Ref<GameObject> CowScene::*, 9> CowScene::Tables::washingObjects{
    &CowScene::soap1, &CowScene::soap2, &CowScene::soap3, &CowScene::soap4, &CowScene::soap5,
    &CowScene::soap6, &CowScene::pipe1, &CowScene::pipe2, &CowScene::pipe3};

const std::array<Ref<GameObject> CowScene::*, 3> CowScene::Tables::releasedAtDeparture{&CowScene::cow2, &CowScene::cow3,
                                                                                       &CowScene::cow1};

// Each name pair occurs once, so one contact fires at most one row; all rows are tested.
const std::vector<ContactRule<CowScene>>& CowScene::Tables::contactRules() {
  static const std::vector<ContactRule<CowScene>> rules = [] {
    std::vector<ContactRule<CowScene>> r;
    // Capturing the row by reference is sound because it lives in a static array; a row copied
    // into a local would be gone when the rule fires.
    for (const auto& g : groups) r.push_back({"soap", g.contact, [&g](CowScene& s) { s.soapStep(g); }});
    for (const auto& g : groups) r.push_back({"water pipe", g.contact, [&g](CowScene& s) { s.rinseStep(g); }});
    for (const auto& a : animals) r.push_back({a.name, "point", [&a](CowScene& s) { s.arrive(a); }});
    for (const auto& a : animals) r.push_back({a.name, "limit2", [&a](CowScene& s) { s.depart(a); }});
    for (auto spot : kMilkSpots) r.push_back({"milk bucket", spot, [](CowScene& s) { s.milk1->setActive(true); }});
    // The index is captured by value, as the loop variable ends before any contact. Face and
    // emitter share it: "face1" goes with eating[1].
    for (std::size_t j = 0; j < kFaces.size(); ++j)
      r.push_back({"grass", kFaces[j], [j](CowScene& s) { s.feedGrass(&s.eating[j]); }});
    Yard::addHandOverRules(r);
    return r;
  }();
  return rules;
}

CowScene::CowScene()
    : Yard({.reloadScene = scenes::kCowYard,
            .homeAdvert = Advert::InterstitialChain,
            .reloadAdvert = Advert::InterstitialChain,
            .reload1 = true},
           {-100, 100, -50, 50}) {}

// ReturnToStart depends on this position, so it has to be taken before the first drag moves the
// object.
void CowScene::start() { RecordStartPosition(); }

void CowScene::onDrag() {
  FollowPointer();
  GameObject& self = gameObject();
  if (self.name() == "water pipe") {
    pipe->setActive(true);
    // Only the image is switched off; the hose object itself stays active while the spray stands
    // in for it.
    required(self.image(), self, "image").setEnabled(false);
  }
  if (self.name() == "grass") dragGrass();
  if (Tables::animalNamed(self.name())) {
    // The clamp has to follow FollowPointer, because it limits the position just taken from the
    // pointer.
    ClampToArea(-100, 100, -35, 16);
    clip->play();
  }
}

// Soap and hose go back on release, but an animal stays where it was dropped: only depart returns
// it.
void CowScene::onEndDrag() {
  GameObject& self = gameObject();
  if (self.name() == "grass") releaseGrass();
  if (self.name() == "water pipe") {
    pipe->setActive(false);
    required(self.image(), self, "image").setEnabled(true);
    ReturnToStart();
  }
  if (self.name() == "soap") ReturnToStart();
  shower->stop();
}

void CowScene::onContact(GameObject& other) { runContactRules<CowScene>(*this, other, Tables::contactRules()); }

// Press and release work as a pair: without the release call the milk would stay on.
void CowScene::onbtnPress() { milk->setActive(true); }
void CowScene::onbtnRelease() { milk->setActive(false); }

// Groups count from 1. A group of 0 or 4 makes at() throw std::out_of_range instead of reading
// past the table.
std::int32_t CowScene::counter(int group) const {
  return this->*Tables::groups.at(static_cast<std::size_t>(group - 1)).counter;
}

// Runs on the soap's instance. The third pass on "bubbles2" finds a count of 3 and sets bubbles 5
// to 9 to alpha 150; the dirt image is left alone.
void CowScene::soapStep(const WashingGroup& group) {
  std::int32_t& count = this->*group.counter;
  ++count;
  GameObject& target = *(this->*group.colliderObject);
  required(target.collider(), target, "box collider").setEnabled(true);
  if (auto level = levelFor(kSoapLevels, count))
    for (std::size_t k = 0; k < kLatherPerGroup; ++k) setLevel(bubbles[group.firstLather + k], *level);
  // Reset after the sixth pass, so the seventh counts as 1 and sets alpha 50 again.
  if (count == kCounterWraps) count = 0;
}

// The hose is a different instance from the soap, so its count starts at 0 however many soap
// passes there were. Its first pass sets lather and dirt to 255, the fourth to 100 and the fifth
// to 0.
void CowScene::rinseStep(const WashingGroup& group) {
  std::int32_t& count = this->*group.counter;
  ++count;
  if (auto level = levelFor(kRinseLevels, count)) {
    for (std::size_t k = 0; k < kLatherPerGroup; ++k) setLevel(bubbles[group.firstLather + k], *level);
    setLevel(*(this->*group.dirtImage), *level);
  }
  if (count == kCounterWraps) count = 0;
}

void CowScene::arrive(const Animal& animal) {
  limit1->setActive(true);
  limit2->setActive(false);
  // The arriving animal is not in its own list, so its script stays enabled and it can still be
  // dragged away.
  for (auto other : animal.heldStill) cowScriptOf(*(this->*other)).setEnabled(false);
  bubble1[animal.number].setActive(true);
  gameObject().setLocalScale({1.0f, 1.0f, 1.0f});
  // All nine are set, on or off, because depart leaves them as they are. When "cow1" arrives after
  // "cow", this hides soap1, soap2 and pipe1 and shows soap3, soap4 and pipe2.
  for (std::size_t k = 0; k < Tables::washingObjects.size(); ++k)
    (this->*Tables::washingObjects[k])->setActive(animal.washingObjects[k]);
}

void CowScene::depart(const Animal& animal) {
  limit1->setActive(false);
  limit2->setActive(true);
  // Enables all three without recording which were held; for the departing animal, whose script
  // arrive left enabled, this changes nothing.
  for (auto ref : Tables::releasedAtDeparture) cowScriptOf(*(this->*ref)).setEnabled(true);
  ReturnToStart();
  bubble1[animal.number].setActive(false);
  const float s = animal.restScale;
  gameObject().setLocalScale({s, s, s});
}

namespace {

// The soaps and hoses the washing place shows for each animal, in their declared order.
void declareWashingProps(ScriptClassBuilder<CowScene>& c) {
  c.field("soap1", &CowScene::soap1)
      .field("soap2", &CowScene::soap2)
      .field("soap3", &CowScene::soap3)
      .field("soap4", &CowScene::soap4)
      .field("soap5", &CowScene::soap5)
      .field("soap6", &CowScene::soap6)
      .field("pipe1", &CowScene::pipe1)
      .field("pipe2", &CowScene::pipe2)
      .field("pipe3", &CowScene::pipe3);
}

}  // namespace

const ScriptClass& cowSceneClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<CowScene> c("CowScene");
    c.draggable().field("bubbles", &CowScene::bubbles).field("bubble1", &CowScene::bubble1);
    // Yard's helpers are called in between so that inherited fields are declared at the places the
    // header's member list marks for them.
    Yard::declareItem(c);
    c.field("pipe", &CowScene::pipe)
        .field("dirt", &CowScene::dirt)
        .field("dirt2", &CowScene::dirt2)
        .field("dirt3", &CowScene::dirt3)
        .field("milk", &CowScene::milk)
        .field("limit1", &CowScene::limit1)
        .field("limit2", &CowScene::limit2)
        .field("cow1", &CowScene::cow1)
        .field("cow2", &CowScene::cow2)
        .field("cow3", &CowScene::cow3)
        .field("milk1", &CowScene::milk1);
    Yard::declareGrass(c);
    Yard::declare(c);
    declareWashingProps(c);
    Yard::declareFan(c);
    c.field("eating", &CowScene::eating)
        .field("clip", &CowScene::clip)
        .field("shower", &CowScene::shower)
        .method("onbtnPress", &CowScene::onbtnPress)
        .method("onbtnRelease", &CowScene::onbtnRelease);
    Yard::declareFeeding(c);
    return c.build();
  }();
  return cls;
}

}  // namespace farm
