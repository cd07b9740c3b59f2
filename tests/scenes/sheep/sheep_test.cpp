// The three sheep: arrival on the stand "top", departure at "limit2", dragging.
#include <gtest/gtest.h>

#include "sheep_yard_fixture.h"

namespace farm::testing {
namespace {

// restScale is the size at home and must match what the fixture builds; colliderOnStand is the
// collider's state after arrival, which departure leaves as it is.
struct Sheep {
  const char* name;
  float restScale;
  bool colliderOnStand;
};
constexpr Sheep kSheep[] = {
    {"sheep1", 0.3589202f, false},
    {"sheep2", 0.4496732f, false},
    {"sheep3", 0.4496732f, true},
};

class SheepOnTheStand : public SheepYardTest, public ::testing::WithParamInterface<Sheep> {
 protected:
  GameObject& self() { return sheepNamed(GetParam().name); }
  std::vector<GameObject*> flock() const { return {sheep1, sheep2, sheep3}; }
  // The range is half open: (0, 20) means wool[0] to wool[19] are on, and (0, 0) means none is.
  void expectWool(int firstOn, int endOn, const char* when) {
    for (int k = 0; k < 60; ++k)
      EXPECT_EQ(wool[k]->collider()->enabled(), k >= firstOn && k < endOn) << "wool[" << k << "] " << when;
  }
};

TEST_P(SheepOnTheStand, ArrivalGrowsTheSheepHoldsTheOthersAndOpensWool0To19) {
  touch(self(), "top");
  expectScale(self(), 1.0f, "on the stand");
  EXPECT_FALSE(top.collider()->enabled());
  EXPECT_EQ(self().collider()->enabled(), GetParam().colliderOnStand);
  EXPECT_TRUE(limit.activeSelf());
  // Arrival leaves one script on, that of the sheep on the stand; the other two are held.
  for (GameObject* s : flock())
    EXPECT_EQ(script(*s).enabled(), s == &self()) << s->name() << "'s script after " << GetParam().name << " arrived";
  expectWool(0, 20, "after the arrival");
}

TEST_P(SheepOnTheStand, DepartureSendsItHomeSmallAndHoldsItForOneSecond) {
  const glm::vec3 home = self().position();
  touch(self(), "top");
  // Moved off its start first, so that going home is a visible change.
  self().setPosition({40.0f, 5.0f, 0.0f});
  touch(self(), "limit2");
  expectScale(self(), GetParam().restScale, "back home");
  EXPECT_TRUE(top.collider()->enabled());
  EXPECT_FALSE(limit.activeSelf());
  expectAt(self(), home, "at its recorded start");
  // The roles swap at once: the two waiting sheep are freed while the one that left is held until
  // its delayed call at 1 s.
  for (GameObject* s : flock()) EXPECT_EQ(script(*s).enabled(), s != &self()) << s->name() << " at once";
  expectWool(0, 0, "after the departure");
  EXPECT_EQ(self().collider()->enabled(), GetParam().colliderOnStand) << "only the next drag step enables it";

  f.calls.advance(0.99f);
  EXPECT_FALSE(script(self()).enabled()) << "held at 0.99 s";
  f.calls.advance(0.01f);
  EXPECT_TRUE(script(self()).enabled()) << "free again at 1 s";
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_P(SheepOnTheStand, DraggingFollowsThePointerWithinItsBoxWithStepsOnTop) {
  struct Case {
    float x, y;    // pointer, world
    float ex, ey;  // sheep
  };
  // The box starts at x -40 and spans y -30 to 15. The last case sits exactly on its corner and
  // must come through unchanged.
  const Case cases[] = {{30, 5, 30, 5},   {-90, 0, -40, 0}, {99, 0, 99, 0},
                        {0, -50, 0, -30}, {0, 40, 0, 15},   {-40, -30, -40, -30}};
  int steps = 0;
  for (const auto& c : cases) {
    // The collider and the drawing order are spoiled before each step, so every step has to
    // restore both itself.
    self().collider()->setEnabled(false);
    trimmer->setAsLastSibling();
    pointAt(c.x, c.y);
    script(self()).onDrag();
    ++steps;
    expectAt(self(), {c.ex, c.ey, 0}, "clamped");
    EXPECT_TRUE(self().collider()->enabled()) << "every step enables the collider";
    // One more play per drag step, not one per drag.
    EXPECT_EQ(sound2.audio()->timesPlayed(), steps);
    EXPECT_EQ(self().siblingIndex(), static_cast<int>(root.childCount()) - 1) << "drawn on top";
  }
  script(self()).onEndDrag();
  // The position of the last case, since letting go does not send a sheep home.
  expectAt(self(), {-40, -30, 0}, "stays where it was let go");
}

// Names each run after its sheep, so a failure tells which one broke.
INSTANTIATE_TEST_SUITE_P(Flock, SheepOnTheStand, ::testing::ValuesIn(kSheep),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheepYardTest, OnlySheepUseTheStandAndLimit2) {
  for (GameObject* o : {trimmer, grass, controls}) {
    touch(*o, "top");
    touch(*o, "limit2");
  }
  // Near misses: the stand's name differs in case, and "limit" lacks the 2 that marks the way
  // home.
  touch(*sheep1, "Top");
  touch(*sheep1, "limit");
  EXPECT_TRUE(top.collider()->enabled());
  EXPECT_FALSE(limit.activeSelf());
  for (GameObject* s : {sheep1, sheep2, sheep3}) EXPECT_TRUE(script(*s).enabled());
  expectScale(*sheep1, 0.3589202f, "untouched");
  EXPECT_TRUE(f.calls.pending.empty());
}

// The held sheep follow no finger; the departure of the one on the stand frees them.
TEST_F(SheepYardTest, TheOthersCanBeDraggedAgainOnceTheSheepLeaves) {
  touch(*sheep2, "top");
  touch(*sheep2, "limit2");
  // Waits out the hold on sheep2, so all three scripts are on before sheep1 arrives and the held
  // ones can be put down to that arrival.
  f.calls.advance(1.0f);
  touch(*sheep1, "top");
  for (GameObject* s : {sheep2, sheep3}) EXPECT_FALSE(script(*s).enabled()) << s->name();
  // The first departure closed the wool, so the second arrival must open the same twenty again.
  for (int k = 0; k < 60; ++k) EXPECT_EQ(wool[k]->collider()->enabled(), k < 20) << "wool[" << k << "]";
}

}  // namespace
}  // namespace farm::testing
