/*
 * Drives one prop by calling its contact and drag methods directly, without physics or a real
 * clock. The fixture's delayed calls move only when a test advances them, and scene loads are
 * recorded by name instead of being watched on a screen.
 */
#include <gtest/gtest.h>

#include "scenes/demo/demo_prop.h"
#include "support/script_fixture.h"

namespace farm {
namespace {

class DemoPropTest : public ::testing::Test {
 protected:
  DemoPropTest() {
    star.setActive(false);
    basket.addParticles();
    basket.addAudio();
    prop.star = &star;
    prop.sparkle = basket.particles();
    prop.sound = basket.audio();
    // Placed before start(), because the drag test expects the prop to go back to exactly this
    // point.
    apple.setPosition({-60.0f, -10.0f, 0.0f});
    prop.start();
  }
  // Declared first: the references below are initialised from it, in order of declaration.
  testing::ScriptFixture f;
  GameObject& apple = f.object("apple");
  GameObject& star = f.object("star1");
  GameObject& basket = f.object("basket");
  GameObject& stone = f.object("stone");
  DemoProp& prop = f.attach<DemoProp>(apple, demoPropClass());
};

TEST_F(DemoPropTest, BasketLightsTheStarHoldsThePropAndRestartsAfterTwoSeconds) {
  prop.onContact(basket);
  EXPECT_TRUE(star.activeSelf());
  EXPECT_EQ(basket.particles()->timesPlayed(), 1);
  EXPECT_TRUE(basket.audio()->isPlaying());
  EXPECT_FALSE(prop.enabled()) << "switched off so this drag's end does not send it back";
  // 1.99 s falls just short of the 2 s delay, and the further 0.02 s passes it.
  f.calls.advance(1.99f);
  EXPECT_TRUE(f.scenes.loads.empty());
  f.calls.advance(0.02f);
  EXPECT_EQ(f.scenes.loads, std::vector<std::string>{"Demo"});
}

TEST_F(DemoPropTest, OtherContactsDoNothing) {
  prop.onContact(stone);
  EXPECT_FALSE(star.activeSelf());
  EXPECT_TRUE(prop.enabled());
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(DemoPropTest, FollowsThePointerInsideTheAreaAndGoesBackWhenLetGo) {
  f.input.pointer = {1920.0f, 540.0f};  // the right edge: x 100, beyond the clamp
  prop.onDrag();
  EXPECT_FLOAT_EQ(apple.position().x, 95.0f);
  EXPECT_FLOAT_EQ(apple.position().y, 0.0f);
  prop.onEndDrag();
  EXPECT_FLOAT_EQ(apple.position().x, -60.0f);
  EXPECT_FLOAT_EQ(apple.position().y, -10.0f);
}

}  // namespace
}  // namespace farm
