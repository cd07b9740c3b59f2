// The shipped hen house played by finger: wherever on the screen a hen is let go, under
// the buttons and behind the woman too, a finger can pick her up again (hens have no
// clamp, so the layout has to see to it).
#include <string>

#include <gtest/gtest.h>

#include "support/played_scene.h"

namespace farm {
namespace {

using testing::PlayedScene;

// Drop points in screen pixels (origin bottom left): the corners and edges, the buttons
// and the woman, off the rows where the other hens stand, so that no hen lands among them.
constexpr float kAcross[] = {30, 120, 310, 520, 780, 960, 1140, 1400, 1640, 1790, 1890};
constexpr float kUp[] = {30, 180, 450, 650, 870, 960, 1050};
constexpr glm::vec2 kBehindTheWoman{1790, 310};

// Lets hen2 go at `at`; false when she cannot be touched afterwards.
bool pickedUpAgain(glm::vec2 at) {
  PlayedScene house("HenScene");
  GameObject& hen = house.find("hen2");
  EXPECT_TRUE(house.drag(hen, at, PlayedScene::kFlickPixels));
  house.wait(0.5f);
  if (!hen.activeSelf()) return true;  // let go on the trough: she went to the line
  const bool reached = house.touchPoint(hen).has_value();
  EXPECT_TRUE(reached) << "hen2 let go at screen (" << at.x << ", " << at.y << ") cannot be touched";
  return reached;
}

TEST(HenHouseReach, AHenLetGoAnywhereOnTheScreenCanBePickedUpAgain) {
  int lost = 0;
  for (float y : kUp)
    for (float x : kAcross) lost += pickedUpAgain({x, y}) ? 0 : 1;
  lost += pickedUpAgain(kBehindTheWoman) ? 0 : 1;
  EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace farm
