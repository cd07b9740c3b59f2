// The shipped sheep yard played by finger: wool cut from a sheep that has since gone home
// is still the child's. Let go anywhere on the screen, a piece lands where a finger can
// pick it up again, or in the bucket, whose fill then shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/played_scene.h"

namespace farm {
namespace {

using testing::PlayedScene;

// Screen pixels, origin bottom left; (320, 420) is over the bucket.
constexpr float kAcross[] = {30, 320, 700, 1100, 1500, 1890};
constexpr float kUp[] = {40, 420, 800, 1050};

TEST(CutWoolReach, APieceLetGoAnywhereAfterTheSheepWentHomeCanBeTakenAgain) {
  PlayedScene yard("SheepScene");
  ASSERT_TRUE(yard.drag(yard.find("sheep2"), yard.find("top")));
  ASSERT_TRUE(yard.drag(yard.find("trimmer"), yard.find("wool4")));
  ASSERT_TRUE(yard.drag(yard.find("trimmer"), yard.find("wool14")));
  yard.wait(1.5f);
  ASSERT_TRUE(yard.drag(yard.find("sheep2"), yard.find("limit2")));
  ASSERT_FALSE(yard.find("limit").activeSelf()) << "sheep2 went home";

  std::vector<GameObject*> pieces;
  for (int n = 1; n <= 20; ++n) {
    GameObject& piece = yard.find("wool" + std::to_string(n));
    if (piece.activeInHierarchy()) pieces.push_back(&piece);
  }
  ASSERT_GE(pieces.size(), 2u) << "the trimmer cut wool on its way";
  int lost = 0, intoTheBucket = 0;
  for (float y : kUp)
    for (float x : kAcross) {
      while (!pieces.empty() && !pieces.back()->activeSelf()) pieces.pop_back();
      if (pieces.empty()) break;
      GameObject& piece = *pieces.back();
      ASSERT_TRUE(yard.drag(piece, {x, y}, PlayedScene::kFlickPixels)) << piece.name();
      yard.wait(1.0f);
      if (!piece.activeSelf()) {
        ++intoTheBucket;
        continue;
      }
      const bool reached = yard.touchPoint(piece).has_value();
      EXPECT_TRUE(reached) << piece.name() << " let go at screen (" << x << ", " << y << ") cannot be touched";
      lost += reached ? 0 : 1;
    }
  EXPECT_EQ(lost, 0);
  EXPECT_GE(intoTheBucket, 1) << "a piece let go over the bucket drops into it";
}

}  // namespace
}  // namespace farm
