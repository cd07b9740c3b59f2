// The trimmer and its cut, the grass, and what only the control holder does.
#include <gtest/gtest.h>

#include "sheep_yard_fixture.h"

namespace farm::testing {
namespace {

// Compares component by component with a few units of float rounding allowed, which an angle such
// as -77.772 may need.
void expectRotation(const GameObject& o, glm::vec3 expected, const char* what) {
  const glm::vec3 r = o.localEulerAngles();
  EXPECT_FLOAT_EQ(r.x, expected.x) << what;
  EXPECT_FLOAT_EQ(r.y, expected.y) << what;
  EXPECT_FLOAT_EQ(r.z, expected.z) << what;
}

// The fixture tilts the trimmer by 30, which differs from both the dragged and the let-go pose, so
// neither check can pass on a rotation left untouched.
TEST_F(SheepYardTest, TheTrimmerIsUprightWhileDraggedAndLiesTiltedAtItsStartWhenLetGo) {
  const glm::vec3 home = trimmer->position();
  expectRotation(*trimmer, {0, 0, 30}, "the scene data's pose before the first drag");
  struct Case {
    float x, y, ex, ey;
  };
  // Only y is limited here, to -50 and 50: x passes through unchanged even at -99 and 99.
  const Case cases[] = {{10, 10, 10, 10}, {-99, 55, -99, 50}, {99, -55, 99, -50}};
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    script(*trimmer).onDrag();
    expectRotation(*trimmer, {0, 0, 0}, "while dragged");
    expectAt(*trimmer, {c.ex, c.ey, 0}, "clamped");
  }
  // The buzz has to be running before the let-go, or its silence afterwards would prove nothing.
  touch(*trimmer, "sound");
  EXPECT_TRUE(sound1.audio()->isPlaying()) << "the trimmer buzzes at \"sound\"";
  script(*trimmer).onEndDrag();
  expectRotation(*trimmer, {0, 0, -77.772f}, "let go");
  expectAt(*trimmer, home, "back at its start");
  EXPECT_FALSE(sound1.audio()->isPlaying());
  EXPECT_EQ(sound2.audio()->timesPlayed(), 0) << "only sheep step";
}

TEST_F(SheepYardTest, OnlyTheTrimmerBuzzesAndEveryOtherLetGoLeavesTheBuzzAlone) {
  for (GameObject* o : {sheep1, grass, controls}) touch(*o, "sound");
  EXPECT_EQ(sound1.audio()->timesPlayed(), 0);
  // Started by hand, so that a let-go which wrongly stopped the sound would be noticed.
  sound1.audio()->play();
  for (GameObject* o : {sheep1, sheep3, grass, controls}) script(*o).onEndDrag();
  EXPECT_TRUE(sound1.audio()->isPlaying());
}

// What a cut does, whether the piece is touched once or twice.
TEST_F(SheepYardTest, ACutDropsThePieceIntoParentAndLetsItBeCarried) {
  GameObject& piece7 = piece(7);
  // wool7 lies at (-4, 10) and parent at (5, -4) with half scale. To stay in place its local
  // position must become (-18, 28); keeping the old local numbers would move it to (3, 1).
  const glm::vec3 at = piece7.position();
  for (int times = 1; times <= 2; ++times) {
    touch(*trimmer, piece7);
    EXPECT_FLOAT_EQ(piece7.body()->gravityScale(), 2.0f) << "cut " << times;
    EXPECT_EQ(piece7.parent(), &parent) << "cut " << times;
    expectAt(piece7, at, "keeps its world position");
    EXPECT_TRUE(woolScript(piece7).enabled()) << "cut " << times;
    // The fixture freezes both axes and the rotation. After the cut the piece can fall and turn
    // but not drift sideways, and a second touch must not change that.
    EXPECT_EQ(piece7.body()->constraints(), (BodyConstraints{.freezePositionX = true, .freezeRotation = false}))
        << "the horizontal freeze alone, cut " << times;
  }
  for (int n = 1; n <= 20; ++n) {
    if (n == 7) continue;
    EXPECT_FALSE(woolScript(piece(n)).enabled()) << "wool" << n << " was not touched";
  }
}

TEST_F(SheepYardTest, EveryPieceCanBeCutAndNothingElseIs) {
  for (int n = 1; n <= 20; ++n) {
    touch(*trimmer, piece(n));
    EXPECT_TRUE(woolScript(piece(n)).enabled()) << "wool" << n;
  }
  // A name the trimmer does not know, and the pieces under other props.
  GameObject& spare = f.object("wool21", &root);
  // The body starts with gravity 1, so a cut would show as 2 in the check below.
  spare.addBody();
  touch(*trimmer, spare);
  for (GameObject* o : {sheep1, grass, controls}) {
    // The trimmer has just enabled these scripts; they are switched off again so that a cut by
    // another prop could be seen.
    for (int n = 1; n <= 20; ++n) piece(n).script<Wool>()->setEnabled(false);
    touch(*o, piece(3));
    EXPECT_FALSE(woolScript(piece(3)).enabled()) << o->name() << " cuts nothing";
    EXPECT_EQ(piece(3).parent(), &parent) << "still where the trimmer put it";
  }
  EXPECT_FLOAT_EQ(spare.body()->gravityScale(), 1.0f) << "wool21 is no piece";
  EXPECT_EQ(spare.parent(), &root);
}

TEST_F(SheepYardTest, DraggedGrassIsHeldUnderItem8WithoutColliderInsideTheSheepBox) {
  struct Case {
    float x, y, ex, ey;
  };
  // The box starts at x -40 and spans y -30 to 15: (-80, 0) is pulled to (-40, 0) and (99, 40) to
  // (99, 15). A pointer at x 99 is still inside.
  const Case cases[] = {{30, 10, 30, 10}, {-80, 0, -40, 0}, {99, 40, 99, 15}, {0, -50, 0, -30}};
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    script(*grass).onDrag();
    EXPECT_EQ(grass->parent(), items[8]);
    EXPECT_FALSE(grass->collider()->enabled());
    expectAt(*grass, {c.ex, c.ey, 0}, "clamped");
  }
  // Each drag step left the collider off, so letting go has to turn it back on. The grass rests at
  // the last clamped point, not at the pointer's y of -50.
  script(*grass).onEndDrag();
  EXPECT_TRUE(grass->collider()->enabled());
  expectAt(*grass, {0, -30, 0}, "stays where it was let go");
}

TEST_F(SheepYardTest, GrassAtTheFaceIsEatenAndComesBackAtThreeFiveAndSixSeconds) {
  const glm::vec3 home = grass->position();
  // Away from its start at (80, -10), so the trip home at 5 s is visible.
  grass->setPosition({-20, 5, 0});
  touch(*grass, "face");
  EXPECT_TRUE(grassBunch.animator()->enabled());
  EXPECT_FALSE(grass->image()->enabled()) << "the grass vanishes at once";
  // One call is asked for at the contact, so whatever brings the changes at 5 and 6 s is requested
  // later.
  EXPECT_EQ(f.events.lines, std::vector<std::string>{"call GrassGetTrue 3"});

  struct Moment {
    float at;  // seconds after the contact
    bool bunchOn, animatorOn, atHome, scriptOn, imageOn;
  };
  // Pairs just before and at each change. At 3 s the bunch goes; at 5 s it returns with its
  // animator off while the grass, still hidden, goes home with its script off; at 6 s script and
  // image come back together.
  const Moment moments[] = {
      {2.9f, true, true, false, true, false},  {3.0f, false, true, false, true, false},
      {4.9f, false, true, false, true, false}, {5.0f, true, false, true, false, false},
      {5.9f, true, false, true, false, false}, {6.0f, true, false, true, true, true},
  };
  float now = 0.0f;
  for (const auto& m : moments) {
    // The clock takes differences, so the steps are 2.9, 0.1, 1.9 and so on.
    f.calls.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(grassBunch.activeSelf(), m.bunchOn) << "at " << m.at;
    EXPECT_EQ(grassBunch.animator()->enabled(), m.animatorOn) << "at " << m.at;
    expectAt(*grass, m.atHome ? home : glm::vec3{-20, 5, 0}, "at " + std::to_string(m.at));
    EXPECT_EQ(script(*grass).enabled(), m.scriptOn) << "at " << m.at;
    EXPECT_EQ(grass->image()->enabled(), m.imageOn) << "at " << m.at;
  }
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(SheepYardTest, TheSheepYardHasOneFaceAndOnlyTheGrassFeeds) {
  for (const char* name : {"face1", "face2", "Face"}) touch(*grass, name);
  for (GameObject* o : {sheep1, trimmer, controls}) touch(*o, "face");
  EXPECT_FALSE(grassBunch.animator()->enabled());
  EXPECT_TRUE(grass->image()->enabled());
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(SheepYardTest, GrassHandedToACharacterJoinsItsHolderWithoutMoving) {
  for (int k = 1; k <= 8; ++k) {
    // A new spot for each hand-over, and holders that differ in place and scale, so a parent
    // change that kept local numbers would move the grass.
    grass->setPosition({-40.0f + 7.0f * static_cast<float>(k), 3, 0});
    const glm::vec3 at = grass->position();
    touch(*grass, "character" + std::to_string(k));
    EXPECT_EQ(grass->parent(), items[k - 1]) << "character" << k;
    expectAt(*grass, at, "kept its world position");
  }
  // Numbers just outside 1 to 8 change nothing: the grass stays with items[7], where character8
  // put it. items[8] is the holder used while dragging.
  for (const char* name : {"character0", "character9"}) touch(*grass, name);
  touch(*trimmer, "character1");
  EXPECT_EQ(grass->parent(), items[7]);
  EXPECT_EQ(trimmer->parent(), &root);
}

// Presses come at 0 and 0.5 s and the loop ends at 1 s with the fan running. One more second
// reaches 2 s, where it stops; counted from the second press, that would be 2.5 s.
TEST_F(SheepYardTest, TheFanRunsTwoSecondsAfterTheFirstPress) {
  for (int press = 0; press < 2; ++press) {
    f.press("fan");
    script(*controls).OnBtnSetting();
    f.calls.advance(0.5f);
  }
  EXPECT_TRUE(fan2.activeSelf());
  EXPECT_FALSE(fan1.activeSelf());
  f.calls.advance(1.0f);
  EXPECT_FALSE(fan2.activeSelf()) << "stopped 2 s after the first press";
  EXPECT_TRUE(fan1.activeSelf());
}

}  // namespace
}  // namespace farm::testing
