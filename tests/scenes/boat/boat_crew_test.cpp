// The boat crew: carried, seated at home, boarding one at a time.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "scenes/boat/characters1.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

// Runs the boat crew's script handlers directly on a small scene built in the fixture and compares
// the resulting local transforms with two tables. A character is first carried by onDrag; then
// onEndDrag seats it at home, or onContact puts it in the boat, sends the others home and switches
// its script off until a delayed call turns it on again. Time moves only through f.calls.advance,
// so each test decides when a lock ends. Row i of both tables, crew[i] and element i of each
// script's character list stand for the same character, and the tests rely on that shared index.
constexpr float kHome = 0.3774156f;

// The position is local to the bench and the arm values are local to the body. Arm2 has no
// rotation column because its home rotation is zero for all eight, which the seating test checks
// directly.
struct HomeRow {
  const char* name;
  int bench;  // 1: parent1, 2: parent2
  glm::vec3 position, arm1Rotation, arm1Position, arm2Position;
};

// Written out again from the seating plan, so a slip in the script's own table shows.
const HomeRow kHomeRows[] = {
    {"character1",
     1,
     {-343.7003f, -15.90182f, 2.084169f},
     {0.6210001f, 181.569f, -0.386f},
     {-68.33923f, -18.8f, 2.718894f},
     {67.8f, -18.8f, 0}},
    {"character2", 1, {-141.7008f, 1.098957f, 2.084169f}, {0, 183.607f, 0}, {-93.4f, -49.4f, 4.3f}, {91.4f, -48.7f, 0}},
    {"character3", 1, {76.29999f, 5.099506f, 2.212373f}, {0, 183.607f, 0}, {-71.7f, -31.2f, 2.9f}, {76.3f, -29, 0}},
    {"character4", 1, {302.3004f, 3.099506f, 2.084169f}, {0, 183.607f, 0}, {-95.3f, -52.2f, 4.4f}, {92.4f, -49.4f, 0}},
    {"character5",
     2,
     {-343.6992f, -14.9006f, 2.084169f},
     {0, 183.607f, 0},
     {-68.3f, -15.8f, 2.7f},
     {67.83925f, -15.8f, -0.01888616f}},
    {"character6",
     2,
     {-139.6981f, 2.099415f, 2.084169f},
     {0, 183.607f, 0},
     {-93.9f, -52.2f, 4.3f},
     {90.9f, -49.7f, -0.01888616f}},
    {"character7", 2, {78.30206f, -14.9006f, 2.084169f}, {0, 183.607f, 0}, {-68.3f, -15.9f, 2.7f}, {67.2f, -17.7f, 0}},
    {"character8", 2, {300.3013f, -17.9006f, 2.084169f}, {0, 183.607f, 0}, {-71.3f, -19.5f, 2.9f}, {69.3f, -17.3f, 0}},
};

// The position and scale are local to the boat, so they can't be compared with the bench values in
// HomeRow. Unlike the home scale, the boat scale is kept per row, because character3 sits at
// 0.5410219 and the rest at 0.6401035.
struct BoardRow {
  const char* name;
  glm::vec3 arm1Rotation, arm2Rotation, arm1Position, arm2Position, position;
  float scale;
};

// Angles stay as written, even past a full turn: character1's arm1 has y 362.053. The comparison
// is exact, so reading it back as 2.053 would fail although the arm would look the same.
const BoardRow kBoardRows[] = {
    {"character1",
     {-2.47f, 362.053f, 3.282f},
     {-0.721f, -178.792f, 2.878f},
     {-26.7f, -14.3f, 1.5f},
     {25.9f, -14.3f, 0},
     {-26, 33.99992f, 2.084233f},
     0.6401035f},
    {"character2",
     {-1.693f, 360.738f, 2.354f},
     {-2.454f, 180.745f, 1.042f},
     {-32.6f, -48.7f, 1.5f},
     {28.5f, -43.5f, 0},
     {-26, 63, 2.084233f},
     0.6401035f},
    {"character3",
     {-0.799f, 360.564f, 10.499f},
     {0.151f, 179.956f, 1.495f},
     {-25.1f, -29, 1.5f},
     {30.9f, -29.2f, 0},
     {-26, 73, 2.084233f},
     0.5410219f},
    {"character4",
     {-4.245f, 360.289f, 10.758f},
     {1.529f, 177.498f, 12.776f},
     {-28.3f, -44.5f, 1.5f},
     {25.7f, -40.3f, 0.1171276f},
     {-26, 66, 2.084233f},
     0.6401035f},
    {"character5",
     {-3.179f, 361.228f, -5.35f},
     {0.007f, 176.988f, -6.253f},
     {-26.7f, -14.3f, 1.5f},
     {31, -18, 0},
     {-26, 33.99992f, 2.084233f},
     0.6401035f},
    {"character6",
     {-0.075f, 360.616f, 13.215f},
     {0, 180, 12.953f},
     {-29.8f, -44.7f, 1.5f},
     {21.5f, -37.8f, 0},
     {-26, 63.00004f, 2.084233f},
     0.6401035f},
    {"character7",
     {-0.087f, 360.615f, 14.354f},
     {0, 180, 18.941f},
     {-26.7f, -14.3f, 1.5f},
     {20.4f, -9.2f, 0},
     {-26, 33.99992f, 2.084233f},
     0.6401035f},
    {"character8",
     {-0.013f, 360.621f, 7.515f},
     {0, 180, 19.207f},
     {-27.4f, -10.8f, 1.499991f},
     {23.3f, -8.8f, 0},
     {-26, 33.99992f, 2.084233f},
     0.6401035f},
};

// Exact: every value here is set, never computed.
void expectExactly(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
  EXPECT_EQ(actual.z, expected.z) << what;
}

// Plain pointers to objects made through the fixture's f, gathered so that a test can reach a
// body, its arms and its script by one index.
struct Crewman {
  GameObject* body;
  GameObject* arm1;
  GameObject* arm2;
  Characters1* script;
};

// Benches, boat and carrier scaled and placed unlike each other, as a scene lays them out,
// so a step done against the wrong parent shows in the local values.
class BoatCrew : public ::testing::Test {
 protected:
  // The members below are already built when this body runs. It places the parents first, then
  // makes the eight bodies, and fills the script fields last.
  BoatCrew() {
    root.setLocalScale(glm::vec3(0.1041667f));
    bench1.setLocalPosition({-500, 100, 0});
    bench1.setLocalScale(glm::vec3(1.2f));
    bench2.setLocalPosition({-500, -200, 0});
    bench2.setLocalScale(glm::vec3(1.4f));
    boat.setLocalPosition({400, -150, 0});
    boat.setLocalScale(glm::vec3(1.1f));
    carrier.setLocalScale(glm::vec3(1.25f));
    std::vector<GameObject*> all;
    for (int i = 0; i < 8; ++i) {
      const HomeRow& row = kHomeRows[i];
      GameObject& body = f.object(row.name, row.bench == 1 ? &bench1 : &bench2);
      body.setLocalPosition(row.position);
      body.setLocalScale(glm::vec3(kHome));
      GameObject& a1 = f.object("arm1", &body);
      GameObject& a2 = f.object("arm2", &body);
      auto& s = f.attach<Characters1>(body, characters1Class());
      crew[i] = {&body, &a1, &a2, &s};
      all.push_back(&body);
    }
    // A second loop is needed because every script gets the full list, which is complete only
    // after the first loop. Its order decides the seats, so it must stay the order of kHomeRows.
    for (auto& c : crew) {
      c.script->parent = &carrier;
      c.script->parent1 = &bench1;
      c.script->parent2 = &bench2;
      c.script->boat = &boat;
      c.script->arm1 = c.arm1;
      c.script->arm2 = c.arm2;
      c.script->character = all;
    }
  }

  GameObject& bench(int n) { return n == 1 ? bench1 : bench2; }
  // One call is one move of a drag, with the pointer given in world units. The pointer must be set
  // first, since onDrag takes its place from there. Nothing is let go here, so the character stays
  // under the carrier.
  void carry(Crewman& c, float x, float y) {
    f.pointAt(x, y);
    c.script->onDrag();
  }
  // None of these values occurs in the home rows, so an arm property that the script fails to set
  // can't match by chance.
  void scramble(Crewman& c) {
    c.arm1->setLocalEulerAngles({11, 22, 33});
    c.arm2->setLocalEulerAngles({44, 55, 66});
    c.arm1->setLocalPosition({1, 2, 3});
    c.arm2->setLocalPosition({4, 5, 6});
  }
  // The arms are left out on purpose: a character sent home because another boards keeps its arm
  // pose, so only the seating test can expect arms at rest.
  void expectHome(const Crewman& c, const HomeRow& row) {
    EXPECT_EQ(c.body->parent(), &bench(row.bench)) << row.name;
    expectExactly(c.body->localPosition(), row.position, std::string(row.name) + " seat");
    expectExactly(c.body->localScale(), glm::vec3(kHome), std::string(row.name) + " scale");
  }

  // Declaration order matters here. The references below are initialised through f, and each child
  // needs root to exist before it.
  ScriptFixture f;
  GameObject& root = f.object("root");
  GameObject& bench1 = f.object("bench1", &root);
  GameObject& bench2 = f.object("bench2", &root);
  GameObject& boat = f.object("boat", &root);
  GameObject& carrier = f.object("carried", &root);
  std::array<Crewman, 8> crew{};
};

TEST_F(BoatCrew, LetGoAnywhereEachGoesToItsOwnSeatWithItsArmsAtRest) {
  // The points differ for each character, and some, such as (150, 80), lie outside the carrying
  // box, so a seat that depended on the drop point would show.
  const glm::vec2 dropAt[] = {{150, 80}, {-150, -80}, {0, 0}, {100, 30}, {-100, -35}, {37, -12}, {5, 5}, {-60, 20}};
  for (int i = 0; i < 8; ++i) {
    const HomeRow& row = kHomeRows[i];
    Crewman& c = crew[i];
    carry(c, dropAt[i].x, dropAt[i].y);
    scramble(c);
    c.script->onEndDrag();
    expectHome(c, row);
    expectExactly(c.arm1->localEulerAngles(), row.arm1Rotation, std::string(row.name) + " arm1 rotation");
    expectExactly(c.arm2->localEulerAngles(), glm::vec3(0), std::string(row.name) + " arm2 rotation");
    expectExactly(c.arm1->localPosition(), row.arm1Position, std::string(row.name) + " arm1 position");
    expectExactly(c.arm2->localPosition(), row.arm2Position, std::string(row.name) + " arm2 position");
    // Going home asks for no delayed call, unlike boarding, so the character can be picked up
    // again at once.
    EXPECT_TRUE(f.calls.pending.empty()) << row.name;
  }
}

TEST_F(BoatCrew, EachBoardsInItsOwnPoseAndIsLockedForThreeSeconds) {
  for (int i = 0; i < 8; ++i) {
    const BoardRow& row = kBoardRows[i];
    Crewman& c = crew[i];
    carry(c, 40, -20);
    c.script->onContact(boat);
    EXPECT_EQ(c.body->parent(), &boat) << row.name;
    expectExactly(c.arm1->localEulerAngles(), row.arm1Rotation, std::string(row.name) + " arm1 rotation");
    expectExactly(c.arm2->localEulerAngles(), row.arm2Rotation, std::string(row.name) + " arm2 rotation");
    expectExactly(c.arm1->localPosition(), row.arm1Position, std::string(row.name) + " arm1 position");
    expectExactly(c.arm2->localPosition(), row.arm2Position, std::string(row.name) + " arm2 position");
    expectExactly(c.body->localPosition(), row.position, std::string(row.name) + " position");
    expectExactly(c.body->localScale(), glm::vec3(row.scale), std::string(row.name) + " scale");
    EXPECT_FALSE(c.script->enabled()) << row.name;
    // The delayed call has to be the last event logged. ASSERT stops the test here, because
    // advancing the clock would prove nothing if no unlock had been asked for.
    ASSERT_EQ(f.events.lines.back(), "call ScriptTrue 3") << row.name;
    f.calls.advance(3.0f);
    EXPECT_TRUE(c.script->enabled()) << row.name;
  }
}

// The script is still off at 2.99 s and on at 3.00 s. The delayed call must therefore reach a
// script that is disabled, or a rider would stay locked for good.
TEST_F(BoatCrew, TheLockLastsThreeSecondsAndEndsThoughTheScriptIsOff) {
  Crewman& c = crew[1];
  carry(c, 40, -20);
  c.script->onContact(boat);
  f.calls.advance(2.99f);
  EXPECT_FALSE(c.script->enabled());
  f.calls.advance(0.01f);
  EXPECT_TRUE(c.script->enabled());
  // Unlocked, it comes out with the finger and goes home when let go.
  carry(c, -30, 10);
  EXPECT_EQ(c.body->parent(), &carrier);
  c.script->onEndDrag();
  expectHome(c, kHomeRows[1]);
}

TEST_F(BoatCrew, BoardingSendsEveryOtherHomeKeepingTheirArmsAndLocks) {
  // character1 rides and is still locked; character5 is being carried; the rest sit at home.
  carry(crew[0], 40, -20);
  crew[0].script->onContact(boat);
  // From here the two locks are one second apart: character1 boarded at 0 s and is due at 3 s,
  // character3 boards at 1 s and is due at 4 s.
  f.calls.advance(1.0f);
  carry(crew[4], -70, 25);
  // A mark on a character that is sitting at home. It survives only if sending the others home
  // leaves their arms alone.
  crew[6].arm1->setLocalEulerAngles({7, 8, 9});

  carry(crew[2], 50, -10);
  crew[2].script->onContact(boat);

  EXPECT_EQ(crew[2].body->parent(), &boat);
  for (int i = 0; i < 8; ++i) {
    if (i == 2) continue;
    expectHome(crew[i], kHomeRows[i]);
  }
  expectExactly(crew[0].arm1->localEulerAngles(), kBoardRows[0].arm1Rotation, "the last rider keeps its boat pose");
  expectExactly(crew[0].arm2->localPosition(), kBoardRows[0].arm2Position, "the last rider keeps its boat pose");
  expectExactly(crew[6].arm1->localEulerAngles(), {7, 8, 9}, "arms of the others are not touched");
  EXPECT_FALSE(crew[0].script->enabled()) << "sent home, the last rider stays locked until its own 3 s";
  EXPECT_TRUE(crew[4].script->enabled());
  // The clock now stands at 3 s, so character1's lock ends and character3's still has a second to
  // run. Being sent home neither shortened nor restarted the first lock.
  f.calls.advance(2.0f);
  EXPECT_TRUE(crew[0].script->enabled());
  EXPECT_FALSE(crew[2].script->enabled());
  f.calls.advance(1.0f);
  EXPECT_TRUE(crew[2].script->enabled());
}

TEST_F(BoatCrew, Character3SitsSmallerAndSendsCharacter1HomeAtHomeScale) {
  carry(crew[2], 40, -20);
  crew[2].script->onContact(boat);
  // Character3 has its own boat scale, and the next check shows that it isn't passed on to the
  // others, who keep the home scale of 0.3774156.
  EXPECT_EQ(crew[2].body->localScale().x, 0.5410219f);
  EXPECT_EQ(crew[0].body->localScale().x, kHome);
  EXPECT_EQ(crew[0].body->parent(), &bench1);
}

TEST_F(BoatCrew, OthersAreSeatedByTheirPlaceInTheListNotByName) {
  // The list decides seat and bench: element 5 goes to the sixth seat on parent2.
  std::vector<GameObject*> swapped;
  for (auto& c : crew) swapped.push_back(c.body);
  // Element 1 is now character6 and element 5 is character2. Only crew[0] gets this list, and
  // since its handler does the seating, its copy alone counts.
  std::swap(swapped[1], swapped[5]);
  crew[0].script->character = swapped;
  crew[0].script->onContact(boat);
  // Character6 started on bench2 and moves to bench1, because element 1 belongs to parent1 whoever
  // stands there.
  EXPECT_EQ(crew[5].body->parent(), &bench1);
  expectExactly(crew[5].body->localPosition(), kHomeRows[1].position, "character6 in element 1");
  EXPECT_EQ(crew[1].body->parent(), &bench2);
  expectExactly(crew[1].body->localPosition(), kHomeRows[5].position, "character2 in element 5");
}

TEST_F(BoatCrew, OnlyTheNameBoatCountsAndTheCharacterGoesToTheBoatField) {
  GameObject& water = f.object("water", &root);
  GameObject& lookalike = f.object("Boat", &root);
  GameObject& namedBoat = f.object("boat", &root);
  Crewman& c = crew[3];
  carry(c, 20, 0);
  // Each of these contacts must leave no trace: no new parent, no lock and no delayed call. "Boat"
  // is among them because the name check is case-sensitive.
  for (GameObject* other : {&water, &lookalike, crew[4].body, &bench1}) c.script->onContact(*other);
  EXPECT_EQ(c.body->parent(), &carrier);
  EXPECT_TRUE(c.script->enabled());
  EXPECT_TRUE(f.calls.pending.empty());
  // This object is called "boat" but isn't the one in the script's field. It sets off the
  // boarding, yet the character ends up under the field's object.
  c.script->onContact(namedBoat);
  EXPECT_EQ(c.body->parent(), &boat) << "the object in `boat`, whatever touched it";
}

TEST_F(BoatCrew, AStrangerIsNeverSeatedAndNeverBoards) {
  GameObject& stranger = f.object("character9", &bench1);
  stranger.setLocalScale(glm::vec3(kHome));
  GameObject& a1 = f.object("arm1", &stranger);
  GameObject& a2 = f.object("arm2", &stranger);
  auto& s = f.attach<Characters1>(stranger, characters1Class());
  // All the fields are filled, so an empty reference can't be what keeps the stranger from a seat.
  // It differs from the crew in its name and in being absent from the list.
  s.parent = &carrier;
  s.parent1 = &bench1;
  s.parent2 = &bench2;
  s.boat = &boat;
  s.arm1 = &a1;
  s.arm2 = &a2;
  s.character = crew[0].script->character;
  f.pointAt(10, 10);
  s.onDrag();
  s.onEndDrag();
  // Letting go finds no seat for it, so it stays under the carrier where the drag left it.
  EXPECT_EQ(stranger.parent(), &carrier);
  s.onContact(boat);
  EXPECT_EQ(stranger.parent(), &carrier);
  EXPECT_TRUE(s.enabled());
  expectHome(crew[0], kHomeRows[0]);
}

// The scale is set before the new parent: on the first move it is 0.6 of the bench's size.
TEST_F(BoatCrew, CarriedTheFirstMoveKeepsTheBenchsSizeThenTakesTheCarriers) {
  Crewman& c = crew[5];  // on bench2, scale 1.4
  carry(c, 10, -5);
  EXPECT_EQ(c.body->parent(), &carrier);
  const float rootScale = 0.1041667f;
  // The local scale becomes 0.6 while the body is still under bench2, and the change of parent
  // keeps the world size: 0.6 * 1.4 * 0.1041667 = 0.0875. Under the carrier that is a local 0.672.
  // The second move sets 0.6 there, giving 0.078125.
  EXPECT_NEAR(c.body->lossyScale().x, 0.6f * 1.4f * rootScale, 1e-6);
  carry(c, 12, -5);
  EXPECT_NEAR(c.body->lossyScale().x, 0.6f * 1.25f * rootScale, 1e-6);
  EXPECT_NEAR(c.body->position().x, 12.0f, 1e-4);
  EXPECT_NEAR(c.body->position().y, -5.0f, 1e-4);
}

TEST_F(BoatCrew, CarriedWithinItsBoxOnEveryMove) {
  struct Case {
    float x, y, ex, ey;
  };
  // The box runs from -100 to 100 across and from -35 to 30 up. Each axis is limited separately,
  // so (120, -60) becomes (100, -35), while (99, 29) passes unchanged.
  const Case cases[] = {{150, 0, 100, 0},     {-130, 10, -100, 10}, {0, 50, 0, 30},    {0, -50, 0, -35},
                        {120, -60, 100, -35}, {99, 29, 99, 29},     {-40, 31, -40, 30}};
  Crewman& c = crew[7];
  for (const auto& k : cases) {
    carry(c, k.x, k.y);
    EXPECT_NEAR(c.body->position().x, k.ex, 1e-4) << "pointer at " << k.x << ", " << k.y;
    EXPECT_NEAR(c.body->position().y, k.ey, 1e-4) << "pointer at " << k.x << ", " << k.y;
  }
}

// The new parent is set before arm2 is used, so the missing arm throws with the body already on
// bench1. Nothing is rolled back, and a change in the order of steps would show here.
TEST_F(BoatCrew, AnEmptyArmEndsTheSeatingAfterTheStepsBeforeIt) {
  Crewman& c = crew[0];
  c.script->arm2 = nullptr;
  carry(c, 10, 10);
  EXPECT_THROW(c.script->onEndDrag(), MissingReference);
  EXPECT_EQ(c.body->parent(), &bench1) << "steps before the empty field ran";
}

}  // namespace
}  // namespace farm::testing
