// The caught fish: carried to the bucket, or back to its place on the hook.
#include "fishing_fixture.h"

namespace farm::testing {
namespace {

TEST_F(FishingTest, EachCaughtFishGoesIntoTheBucketByItsOwnNumber) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE("Fish" + std::to_string(n));
    // Each fish gets a new pond, because the splash and the dip are expected exactly once and a
    // shared pond would add them up to 7.
    FishingPond t;
    // All seven hang there at first, so the check below can show that one goes and six stay.
    for (GameObject* o : t.hooked) o->setActive(true);
    t.onHook(n).setLocalPosition({40.0f, 25.0f, 3.0f});  // carried away from its place
    t.btn.button()->setEnabled(false);
    t.intoBucket(n);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(t.onHook(k).activeSelf(), k != n) << "Fish" << k;
    EXPECT_EQ(t.onHook(n).localPosition(), kRestingPlace);
    EXPECT_EQ(t.water.particles()->timesPlayed(), 1);
    EXPECT_EQ(t.dip.audio()->timesPlayed(), 1);
    EXPECT_TRUE(t.btn.button()->enabled());
    EXPECT_TRUE(t.f.events.lines.empty()) << "no delayed calls, no scene change";
  }
}

TEST_F(FishingTest, EveryBucketContactSplashesAndEnablesTheButtonAgain) {
  onHook(4).setActive(true);
  intoBucket(4);
  // The first contact has switched the fish off, but touch calls the script directly, so the
  // second still splashes and dips.
  intoBucket(4);
  EXPECT_TRUE(btn.button()->enabled());
  EXPECT_EQ(water.particles()->timesPlayed(), 2);
  EXPECT_EQ(dip.audio()->timesPlayed(), 2);
}

TEST_F(FishingTest, OnlyCapitalFishNamesAndTheBucketCount) {
  btn.button()->setEnabled(false);
  for (GameObject* o : hooked) o->setActive(true);
  // It carries the same script and touches a correctly named bucket; its small first letter is
  // what keeps it from counting.
  GameObject& small = f.object("fish4", &root);
  wire(f.attach<Fish1>(small, fish1Class()));
  touch(small, "bucket");
  for (const char* name : {"Bucket", "bucket ", "hook", "fish4", "Fish4", "splash"}) touch(onHook(4), name);
  EXPECT_FALSE(btn.button()->enabled());
  EXPECT_EQ(water.particles()->timesPlayed(), 0);
  EXPECT_EQ(dip.audio()->timesPlayed(), 0);
  for (GameObject* o : hooked) EXPECT_TRUE(o->activeSelf()) << o->name();
}

// The dip comes last and the splash before the button: a missing one shows where it stops.
TEST_F(FishingTest, BucketStepsRunInOrder) {
  onHook(2).setActive(true);
  btn.button()->setEnabled(false);
  // With no splash the handler stops after hiding the fish and before freeing the button, which
  // fixes the order of those two.
  caught(onHook(2)).water = nullptr;
  EXPECT_THROW(intoBucket(2), MissingReference);
  EXPECT_FALSE(onHook(2).activeSelf());
  EXPECT_FALSE(btn.button()->enabled());

  FishingPond t;
  t.onHook(2).setActive(true);
  t.btn.button()->setEnabled(false);
  t.onHook(2).setLocalPosition({5.0f, 5.0f, 0.0f});
  // With no dip the button is already free and the fish already back at its resting place when the
  // handler throws.
  caught(t.onHook(2)).dip = nullptr;
  EXPECT_THROW(t.intoBucket(2), MissingReference);
  EXPECT_TRUE(t.btn.button()->enabled());
  EXPECT_EQ(t.onHook(2).localPosition(), kRestingPlace);
}

TEST_F(FishingTest, ACaughtFishFollowsTheFingerAndGoesBackToItsPlaceWhenLetGo) {
  // The hook is moved and scaled so that local and world places differ: the resting place (-12,
  // -10) lies at (-44, -5) relative to root. Mixing up the two in the drag or the return would
  // show.
  hook.setLocalPosition({-20.0f, 15.0f, 0.0f});
  hook.setLocalScale(glm::vec3(2.0f));
  GameObject& fish = onHook(5);
  fish.setActive(true);
  for (glm::vec2 at : {glm::vec2(30.0f, -20.0f), glm::vec2(-60.0f, 25.0f)}) {
    f.pointAt(at.x, at.y);
    caught(fish).onDrag();
    EXPECT_NEAR(fish.position().x, at.x, 1e-3f);
    EXPECT_NEAR(fish.position().y, at.y, 1e-3f);
    EXPECT_NEAR(fish.position().z, 0.0f, 1e-3f) << "depth 100 in front of the camera";
  }
  EXPECT_EQ(fish.parent(), &hook) << "no reparenting";
  caught(fish).onEndDrag();
  EXPECT_EQ(fish.localPosition(), kRestingPlace);
  EXPECT_TRUE(fish.activeSelf());
  EXPECT_EQ(water.particles()->timesPlayed(), 0);
}

TEST_F(FishingTest, ADraggedFishIsNotBroughtToTheFront) {
  // Fish1 is the first of the hook's seven children, so moving it to the other end of the order
  // would change its index.
  GameObject& fish = onHook(1);
  fish.setActive(true);
  const int before = fish.siblingIndex();
  caught(fish).onDrag();
  caught(fish).onEndDrag();
  EXPECT_EQ(fish.siblingIndex(), before);
}

}  // namespace
}  // namespace farm::testing
