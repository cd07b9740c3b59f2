// The soap, the hose, the grass, the milk, the fan and the yard's controls.
#include <gtest/gtest.h>

#include "cow_yard_fixture.h"
#include "support/expect_at.h"

namespace farm::testing {
namespace {

TEST_F(CowYardTest, TheHoseShowsTheSprayWhileDraggedAndGoesBackWhenLetGo) {
  const glm::vec3 home = hose->position();
  pointAt(10, 20);
  script(*hose).onDrag();
  EXPECT_TRUE(pipe.activeSelf());
  EXPECT_FALSE(hose->image()->enabled());
  expectAt(*hose, {10, 20, 0}, "under the pointer");
  script(*hose).onEndDrag();
  EXPECT_FALSE(pipe.activeSelf());
  EXPECT_TRUE(hose->image()->enabled());
  expectAt(*hose, home, "back at its start");
}

TEST_F(CowYardTest, TheSoapGoesBackWhenLetGo) {
  const glm::vec3 home = soap->position();
  pointAt(-5, 0);
  script(*soap).onDrag();
  expectAt(*soap, {-5, 0, 0}, "under the pointer");
  EXPECT_FALSE(pipe.activeSelf()) << "only the hose shows the spray";
  script(*soap).onEndDrag();
  expectAt(*soap, home, "back at its start");
}

TEST_F(CowYardTest, EveryLetGoStopsTheShowerWhateverTheName) {
  for (GameObject* o : {cow, cow1, cow2, soap, hose, grass, bucket, controls}) {
    // The sound is restarted for each object; otherwise the first let go would leave it silent and
    // the checks for the other seven would pass without proving anything.
    shower.audio()->play();
    script(*o).onEndDrag();
    EXPECT_FALSE(shower.audio()->isPlaying()) << "after letting go of " << o->name();
  }
}

TEST_F(CowYardTest, TheBucketAndTheControlHolderStayWhereTheyAreLetGo) {
  for (GameObject* o : {bucket, controls}) {
    // The point is far from both starts, (80, -30) for the bucket and (0, 50) for the control
    // holder, so a prop sent home would fail the check.
    pointAt(12, -8);
    script(*o).onDrag();
    script(*o).onEndDrag();
    expectAt(*o, {12, -8, 0}, "where it was let go");
  }
}

TEST_F(CowYardTest, DraggedGrassIsHeldUnderItem8WithoutColliderInsideItsBox) {
  struct Case {
    float x, y, ex, ey;
  };
  // The box reaches from -100 to 100 in x and from -50 to 50 in y, and each axis is clamped alone:
  // (30, 20) passes through, (30, 55) loses 5 in y and keeps its x, (150, 0) stops at x 100.
  const Case cases[] = {{30, 20, 30, 20}, {30, 55, 30, 50}, {0, -56, 0, -50}, {150, 0, 100, 0}, {-150, 0, -100, 0}};
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    script(*grass).onDrag();
    EXPECT_EQ(grass->parent(), items[8]);
    EXPECT_FALSE(grass->collider()->enabled());
    expectAt(*grass, {c.ex, c.ey, 0}, "clamped");
  }
  script(*grass).onEndDrag();
  EXPECT_TRUE(grass->collider()->enabled());
  EXPECT_EQ(grass->parent(), items[8]) << "the grass stays where it was let go";
  EXPECT_EQ(clip.audio()->timesPlayed(), 0) << "only animals play the clip";
}

// A contact name and the index in eating of the one emitter it must play.
struct Face {
  const char* name;
  int emitter;
};
class CowFeeding : public CowYardTest, public ::testing::WithParamInterface<Face> {};

// The steps fall at 3 s, 5 s and 6 s after the contact. Each is checked 0.1 s early and then on
// time, so the advances add up: 2.9 + 0.1 = 3, then 1.9 + 0.1 more makes 5, then 0.9 + 0.1 more
// makes 6.
TEST_P(CowFeeding, GrassAtAFaceIsEatenAndComesBackInThreeSteps) {
  const glm::vec3 home = grass->position();
  // Away from its start at (80, 10), so that staying at the face and coming home can be told
  // apart.
  grass->setPosition({-20, 5, 0});
  touch(*grass, GetParam().name);
  EXPECT_TRUE(grassAnim.animator()->enabled());
  EXPECT_FALSE(grass->image()->enabled()) << "the grass vanishes at once";
  for (int j = 0; j < 3; ++j)
    EXPECT_EQ(eating[j]->timesPlayed(), j == GetParam().emitter ? 1 : 0) << "eating[" << j << "]";

  f.calls.advance(2.9f);
  EXPECT_TRUE(grassAnim.activeSelf()) << "at 2.9 s";
  f.calls.advance(0.1f);
  EXPECT_FALSE(grassAnim.activeSelf()) << "at 3 s";
  f.calls.advance(1.9f);
  EXPECT_FALSE(grassAnim.activeSelf()) << "at 4.9 s";
  expectAt(*grass, {-20, 5, 0}, "still at the face at 4.9 s");
  f.calls.advance(0.1f);
  EXPECT_TRUE(grassAnim.activeSelf()) << "at 5 s";
  EXPECT_FALSE(grassAnim.animator()->enabled()) << "at 5 s";
  expectAt(*grass, home, "back at its start at 5 s");
  // From 5 s to 6 s the grass is already home, but its script is off and its image hidden; the
  // third step switches both on together.
  EXPECT_FALSE(script(*grass).enabled()) << "held at 5 s";
  EXPECT_FALSE(grass->image()->enabled()) << "still hidden at 5 s";
  f.calls.advance(0.9f);
  EXPECT_FALSE(script(*grass).enabled()) << "at 5.9 s";
  f.calls.advance(0.1f);
  EXPECT_TRUE(script(*grass).enabled()) << "draggable again at 6 s";
  EXPECT_TRUE(grass->image()->enabled()) << "at 6 s";
  EXPECT_TRUE(f.calls.pending.empty());
}

INSTANTIATE_TEST_SUITE_P(Faces, CowFeeding, ::testing::Values(Face{"face", 0}, Face{"face1", 1}, Face{"face2", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CowYardTest, OnlyTheGrassFeeds) {
  for (GameObject* o : {cow, soap, hose, bucket, controls}) touch(*o, "face");
  EXPECT_FALSE(grassAnim.animator()->enabled());
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(CowYardTest, GrassHandedToACharacterJoinsItsHolderWithoutMoving) {
  // character k leads to items[k - 1]. The grass is not reset between rounds, so from the second
  // round on it leaves a holder with another position and scale. It must stay at x -33 for k = 1
  // and at x 16 for k = 8.
  for (int k = 1; k <= 8; ++k) {
    grass->setPosition({-40.0f + 7.0f * static_cast<float>(k), 3, 0});
    const glm::vec3 at = grass->position();
    touch(*grass, "character" + std::to_string(k));
    EXPECT_EQ(grass->parent(), items[k - 1]) << "character" << k;
    expectAt(*grass, at, "kept its world position");
  }
}

TEST_F(CowYardTest, GrassOfCharacter5GoesBackUnderItem8OnTheNextDrag) {
  touch(*grass, "character5");
  ASSERT_EQ(grass->parent(), items[4]);
  pointAt(5, 5);
  script(*grass).onDrag();
  EXPECT_EQ(grass->parent(), items[8]);
  expectAt(*grass, {5, 5, 0}, "under the pointer");
}

TEST_F(CowYardTest, OtherCharacterNamesKeepTheGrassWhereItIs) {
  // 0 and 9 lie just outside 1 to 8, and the other two differ by a capital or a missing digit. The
  // soap then gets a valid name, so there it is the prop that decides.
  for (const char* name : {"character0", "character9", "Character1", "character"}) touch(*grass, name);
  touch(*soap, "character1");
  EXPECT_EQ(grass->parent(), &root);
  EXPECT_EQ(soap->parent(), &root);
}

TEST_F(CowYardTest, TheBucketFillsAtEachMilkSpot) {
  for (const char* spot : {"1", "1 (1)", "1 (2)", "1 (3)", "1 (4)", "1 (5)", "1 (6)", "1 (7)"}) {
    // Nothing but the test turns milk1 off again, so without this reset the first spot would make
    // the other seven pass.
    milk1.setActive(false);
    touch(*bucket, spot);
    EXPECT_TRUE(milk1.activeSelf()) << spot;
  }
  touch(*bucket, "point");
  EXPECT_TRUE(milk1.activeSelf()) << "nothing empties it";
}

TEST_F(CowYardTest, TheBucketIgnoresOtherNamesAndOtherPropsIgnoreTheSpots) {
  // Among the near misses are a number one too high, a lost space and a trailing space: the name
  // must match as a whole, not by its start.
  for (const char* name : {"1 (8)", "11", "1(7)", "1 (7) ", "2", "milk"}) touch(*bucket, name);
  for (GameObject* o : {cow, soap, hose, grass, controls}) touch(*o, "1 (7)");
  EXPECT_FALSE(milk1.activeSelf());
}

TEST_F(CowYardTest, TheMilkingControlShowsMilkWhileHeld) {
  script(*controls).onbtnPress();
  EXPECT_TRUE(milk.activeSelf());
  script(*controls).onbtnRelease();
  EXPECT_FALSE(milk.activeSelf());
}

TEST_F(CowYardTest, TheFanStopsTwoSecondsAfterTheFirstOfTwoPresses) {
  f.press("fan");
  script(*controls).OnBtnSetting();
  EXPECT_FALSE(fan1.activeSelf());
  EXPECT_TRUE(fan2.activeSelf());
  f.calls.advance(1.0f);
  // The first press asks for a stop at 2 s, this one at 1 s for another at 3 s. It neither cancels
  // nor postpones the first, and when its own turn comes it changes nothing.
  script(*controls).OnBtnSetting();
  f.calls.advance(0.99f);
  EXPECT_TRUE(fan2.activeSelf()) << "at 1.99 s";
  f.calls.advance(0.01f);
  EXPECT_TRUE(fan1.activeSelf()) << "at 2 s";
  EXPECT_FALSE(fan2.activeSelf()) << "at 2 s";
  f.calls.advance(1.0f);
  EXPECT_TRUE(fan1.activeSelf()) << "the second call finds it stopped";
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(CowYardTest, ReloadRestartsTheCowYardAndReload1TheHorseYard) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case c : {Case{"reload", "CowScene"}, Case{"reload1", "HorseScene"}}) {
    f.scenes.loads.clear();
    f.ads.requests.clear();
    f.press(c.button);
    script(*controls).OnBtnSetting();
    EXPECT_EQ(f.scenes.loads, std::vector<std::string>{c.scene}) << c.button;
    EXPECT_EQ(f.ads.requests, std::vector<std::string>{"ShowInterstitialChain"}) << c.button;
  }
}

TEST_F(CowYardTest, HomeCoversTheYardAndReturnsToTheFarmMapAfterTwoSeconds) {
  f.press("home");
  script(*controls).OnBtnSetting();
  EXPECT_TRUE(shared.layer.activeSelf());
  EXPECT_EQ(f.ads.requests, std::vector<std::string>{"ShowInterstitialChain"});
  f.calls.advance(1.9f);
  EXPECT_TRUE(f.scenes.loads.empty());
  f.calls.advance(0.1f);
  EXPECT_EQ(f.scenes.loads, std::vector<std::string>{"Selection Scene"});
}

TEST_F(CowYardTest, SharedControlsSwitchTheirObjects) {
  struct Case {
    const char* button;
    GameObject* object;
    bool on;
  };
  // The cases share one yard and run in order, so cross closes the popup that setting opened. The
  // music buttons take two rows each, as one press switches sound and musicOff in opposite
  // directions.
  const Case cases[] = {{"setting", &shared.popup, true},      {"cross", &shared.popup, false},
                        {"music on", &shared.sound, false},    {"music on", &shared.musicOff, true},
                        {"music off", &shared.sound, true},    {"music off", &shared.musicOff, false},
                        {"volume off", &shared.volume, false}, {"volume on", &shared.volume, true}};
  for (const auto& c : cases) {
    f.press(c.button);
    script(*controls).OnBtnSetting();
    EXPECT_EQ(c.object->activeSelf(), c.on) << c.button << " -> " << c.object->name();
  }
  EXPECT_TRUE(fan1.activeSelf()) << "no control starts the fan";
  EXPECT_TRUE(f.scenes.loads.empty());
}

TEST_F(CowYardTest, EveryInstanceOpensTheExitConfirmationOnTheBackKey) {
  f.input.android = true;
  f.input.backKey = true;
  // One instance opens the popup and another closes it, which works because all are wired to the
  // same popup1.
  script(*cow1).update();
  EXPECT_TRUE(shared.popup1.activeSelf());
  f.press("no");
  script(*controls).OnBtnSetting();
  EXPECT_FALSE(shared.popup1.activeSelf());
  // The back key is still down, so the platform flag alone decides here.
  f.input.android = false;
  script(*grass).update();
  EXPECT_FALSE(shared.popup1.activeSelf()) << "the back key counts on Android only";
}

}  // namespace
}  // namespace farm::testing
