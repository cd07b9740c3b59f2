// The basket fixture played through the real game: a prop that returns when let go,
// is drawn on top while carried, and is held in the basket by switching its script off
// mid-drag; 2 s later the scene loads afresh.
#include <gtest/gtest.h>

#include "app/stage_fixture.h"

namespace farm {
namespace {

using testing::Stage;

TEST(BasketPlay, PropsReturnStayInTheBasketAndTheSceneStartsOver) {
  Stage stage;
  const ScenarioResult r = stage.play(R"(
expect inactive "star1"
expect inactive "star2"
expect position "apple" -64.583 -12.5 0

# Let go away from the basket: the apple goes back where it started.
drag "apple" to 0 20
expect position "apple" -64.583 -12.5 0
expect inactive "star1"
expect script on "apple" BasketProp

# Carried, it is drawn over everything else and its pivot is under the finger.
hold "carrot" by 10 10
expect last "carrot"
expect position "carrot" -23.333 -19.167
release
expect position "carrot" -33.333 -29.167 0

# Into the basket: its star, sound and sparkle; the apple stays, no longer draggable.
drag "apple" to "basket"
expect active "star1"
expect inactive "star2"
expect playing "basket"
expect script off "apple" BasketProp
wait 1
expect scene "Basket"
expect active "star1"

# 2 s after the delivery the scene starts over.
wait 1
expect inactive "star1"
expect position "apple" -64.583 -12.5 0
expect script on "apple" BasketProp

# The carrot does the same with its own star.
drag "carrot" to "basket"
expect active "star2"
expect inactive "star1"
expect advert none
)",
                                      testing::kBasketScene);
  EXPECT_EQ(r.failures, 0) << stage.out.str() << stage.log.str();
  EXPECT_FALSE(r.stopped) << stage.out.str();
}

}  // namespace
}  // namespace farm
