// The three animals: arrival at "point", departure at "limit2", dragging.
#include <gtest/gtest.h>

#include "cow_yard_fixture.h"

namespace farm::testing {
namespace {

// Runs the three animals of the cow yard through arrival, departure and dragging by calling their
// handlers with the name of what they touch. One row of expected values per animal drives the
// shared tests, while the single tests check the order of steps and which objects react. An
// arrival switches the other animals' scripts off and shows the animal's own washing objects; a
// departure switches the scripts on again but leaves those objects as they are. The washing flags
// are matched by index with soaps first and pipes after them.
struct Animal {
  const char* name;
  int number;
  float restScale;
  std::array<bool, 9> washing;  // soap1..soap6, pipe1..pipe3 after the arrival
};
// Each animal has two soaps and one pipe of its own, with no overlap: cow1, for example, shows
// soap3, soap4 and pipe2. The scale applies after a departure; an arrival sets 1.0 for all three.
constexpr Animal kAnimals[] = {
    {"cow", 0, 0.40756f, {true, true, false, false, false, false, true, false, false}},
    {"cow1", 1, 0.388f, {false, false, true, true, false, false, false, true, false}},
    {"cow2", 2, 0.50449f, {false, false, false, false, true, true, false, false, true}},
};

class CowAnimals : public CowYardTest, public ::testing::WithParamInterface<Animal> {
 protected:
  GameObject& self() { return *f.scene.find(GetParam().name); }
  std::vector<GameObject*> animals() const { return {cow, cow1, cow2}; }
  std::vector<GameObject*> washingObjects() const {
    // Starts from a copy of the soaps and appends the pipes. This order must stay that of
    // Animal::washing, since the tests pair the two by index.
    std::vector<GameObject*> out = soaps;
    out.insert(out.end(), pipes.begin(), pipes.end());
    return out;
  }
  void expectScale(float s) {
    const glm::vec3 scale = self().localScale();
    EXPECT_FLOAT_EQ(scale.x, s);
    EXPECT_FLOAT_EQ(scale.y, s);
    EXPECT_FLOAT_EQ(scale.z, s);
  }
};

TEST_P(CowAnimals, ArrivalGrowsTheAnimalHoldsTheOthersAndShowsItsWashingObjects) {
  // Everything starts the other way round, so each switch shows.
  for (GameObject* o : washingObjects()) o->setActive(!GetParam().washing[0]);
  touch(self(), "point");
  EXPECT_TRUE(limit1.activeSelf());
  EXPECT_FALSE(limit2.activeSelf());
  for (GameObject* a : animals())
    EXPECT_EQ(script(*a).enabled(), a == &self()) << a->name() << "'s script after " << GetParam().name << " arrived";
  // Only the bubble at the animal's own number may be active, so one left on for another animal
  // fails too.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(bubble1[k]->activeSelf(), k == GetParam().number) << "bubble1[" << k << "]";
  expectScale(1.0f);
  const auto objects = washingObjects();
  for (std::size_t k = 0; k < objects.size(); ++k)
    EXPECT_EQ(objects[k]->activeSelf(), GetParam().washing[k]) << objects[k]->name();
}

TEST_P(CowAnimals, DepartureSendsItHomeSmallAndReleasesTheOthers) {
  // Read before anything moves. The animal is then put at (-60, 12), so finding it here again
  // proves that the departure brought it back.
  const glm::vec3 home = self().position();
  touch(self(), "point");
  self().setPosition({-60.0f, 12.0f, 0.0f});
  for (int k = 0; k < 5; ++k) touch(*soap, "bubbles2");
  touch(self(), "limit2");
  EXPECT_FALSE(limit1.activeSelf());
  EXPECT_TRUE(limit2.activeSelf());
  for (GameObject* a : animals()) EXPECT_TRUE(script(*a).enabled()) << a->name();
  const glm::vec3 p = self().position();
  EXPECT_FLOAT_EQ(p.x, home.x);
  EXPECT_FLOAT_EQ(p.y, home.y);
  EXPECT_FALSE(bubble1[GetParam().number]->activeSelf());
  expectScale(GetParam().restScale);
  // Nothing else is put back.
  const auto objects = washingObjects();
  for (std::size_t k = 0; k < objects.size(); ++k)
    EXPECT_EQ(objects[k]->activeSelf(), GetParam().washing[k]) << objects[k]->name();
  // The five soap touches made before leaving still count: all five lather values stay at 255 and
  // the soap's counter at 5.
  EXPECT_EQ(latherOf(2), (std::array<int, 5>{255, 255, 255, 255, 255}));
  EXPECT_EQ(script(*soap).counter(2), 5);
}

TEST_P(CowAnimals, DraggingFollowsThePointerWithinItsBoxAndPlaysTheClip) {
  struct Case {
    float x, y;    // pointer, world
    float ex, ey;  // animal
  };
  // The box is -100 to 100 across and -35 to 16 up, so a pointer at y 40 leaves the animal at 16,
  // while y 10 is followed as it is.
  const Case cases[] = {{30, 5, 30, 5},   {160, 0, 100, 0}, {-160, 0, -100, 0},
                        {0, -50, 0, -35}, {0, 40, 0, 16},   {0, 10, 0, 10}};
  const int sibling = self().siblingIndex();
  int plays = 0;
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    script(self()).onDrag();
    const glm::vec3 p = self().position();
    EXPECT_NEAR(p.x, c.ex, 1e-3) << "pointer at " << c.x << ", " << c.y;
    EXPECT_NEAR(p.y, c.ey, 1e-3) << "pointer at " << c.x << ", " << c.y;
    // The clip plays once for every onDrag call, not once per drag, so the count rises with each
    // case and ends at 6.
    EXPECT_EQ(clip.audio()->timesPlayed(), ++plays);
  }
  EXPECT_EQ(self().parent(), &root) << "an animal is not reparented";
  EXPECT_EQ(self().siblingIndex(), sibling) << "and not brought to the front";
}

TEST_P(CowAnimals, LetGoTheAnimalStaysWhereItIs) {
  pointAt(20, -5);
  script(self()).onDrag();
  script(self()).onEndDrag();
  EXPECT_NEAR(self().position().x, 20.0f, 1e-3);
  EXPECT_NEAR(self().position().y, -5.0f, 1e-3);
}

// Uses the animal's name as the test suffix in place of an index. The names have to be unique and
// made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Animals, CowAnimals, ::testing::ValuesIn(kAnimals),
                         [](const auto& info) { return std::string(info.param.name); });

// The order shows by leaving one reference empty: what comes before it is
// already done when the handler stops, what comes after is not.
TEST_F(CowYardTest, ArrivalHoldsTheOtherAnimalsInItsOwnOrder) {
  // Pointers to members let one loop cover all three arrivals. The script's fields are numbered
  // one higher than the objects: cow1 holds the animal "cow", cow2 holds "cow1" and cow3 holds
  // "cow2".
  struct Case {
    GameObject* CowYardTest::*arriving;
    Ref<GameObject> CowScene::*first;
    Ref<GameObject> CowScene::*second;
    GameObject* CowYardTest::*firstObject;
    GameObject* CowYardTest::*secondObject;
  };
  const Case cases[] = {
      {&CowYardTest::cow, &CowScene::cow2, &CowScene::cow3, &CowYardTest::cow1, &CowYardTest::cow2},
      {&CowYardTest::cow1, &CowScene::cow1, &CowScene::cow3, &CowYardTest::cow, &CowYardTest::cow2},
      {&CowYardTest::cow2, &CowScene::cow2, &CowScene::cow1, &CowYardTest::cow1, &CowYardTest::cow},
  };
  for (const auto& c : cases) {
    CowScene& arriving = script(*(this->*c.arriving));
    const std::string who = (this->*c.arriving)->name();
    // The previous pass stopped halfway and left some scripts off, so all are switched on before
    // each half of the check.
    for (GameObject* a : {cow, cow1, cow2}) script(*a).setEnabled(true);
    auto second = arriving.*c.second;
    // With the second reference empty, the handler throws only after the first animal has been
    // switched off.
    arriving.*c.second = nullptr;
    EXPECT_THROW(touch(*(this->*c.arriving), "point"), MissingReference) << who;
    EXPECT_FALSE(script(*(this->*c.firstObject)).enabled())
        << who << ": " << (this->*c.firstObject)->name() << " first";
    arriving.*c.second = second;

    for (GameObject* a : {cow, cow1, cow2}) script(*a).setEnabled(true);
    auto first = arriving.*c.first;
    // The reverse case: an empty first reference stops the handler before it reaches the second
    // animal, which must still be on. Together the two halves fix the order.
    arriving.*c.first = nullptr;
    EXPECT_THROW(touch(*(this->*c.arriving), "point"), MissingReference) << who;
    EXPECT_TRUE(script(*(this->*c.secondObject)).enabled())
        << who << ": " << (this->*c.secondObject)->name() << " second";
    arriving.*c.first = first;
  }
}

TEST_F(CowYardTest, DepartureReleasesCow2ThenCow3ThenCow1) {
  // The leaving animal's own script is off as well, yet its handler still runs, so its release can
  // be seen like that of the others.
  for (GameObject* a : {cow, cow1, cow2}) script(*a).setEnabled(false);
  script(*cow).cow3 = nullptr;  // the animal named "cow2"
  EXPECT_THROW(touch(*cow, "limit2"), MissingReference);
  EXPECT_TRUE(script(*cow1).enabled()) << "cow2 (the animal \"cow1\") comes first";
  EXPECT_FALSE(script(*cow).enabled()) << "cow1 (the animal \"cow\") comes last";

  for (GameObject* a : {cow, cow1, cow2}) script(*a).setEnabled(false);
  // The first reference is put back before the next one is emptied, so this throw can come only
  // from cow1, after both others are released.
  script(*cow).cow3 = cow2;
  script(*cow).cow1 = nullptr;
  EXPECT_THROW(touch(*cow, "limit2"), MissingReference);
  EXPECT_TRUE(script(*cow1).enabled());
  EXPECT_TRUE(script(*cow2).enabled()) << "cow3 comes before cow1";
}

TEST_F(CowYardTest, OnlyAnimalsArriveAndLeave) {
  for (GameObject* o : {soap, hose, grass, bucket, controls}) {
    touch(*o, "point");
    touch(*o, "limit2");
  }
  // The cow itself is ignored too when the name differs in case or is "limit1". The limits keep
  // their starting state, with limit1 hidden and limit2 shown.
  touch(*cow, "Point");
  touch(*cow, "limit1");
  EXPECT_FALSE(limit1.activeSelf());
  EXPECT_TRUE(limit2.activeSelf());
  for (GameObject* a : {cow, cow1, cow2}) EXPECT_TRUE(script(*a).enabled());
}

}  // namespace
}  // namespace farm::testing
