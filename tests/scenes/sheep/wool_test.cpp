// The wool pieces: carried once cut, and dropped into the bucket.
#include <gtest/gtest.h>

#include "sheep_yard_fixture.h"

namespace farm::testing {
namespace {

struct Piece {
  int number;
  int fill;
};
// The fill follows no pattern in the number, so the pairs are spelled out. Ten pieces share fill
// 0: wool1 and wool4 both show it, while wool3 shows fill 3.
constexpr Piece kPieces[] = {{1, 0},  {2, 2},  {3, 3},  {4, 0},  {5, 0},  {6, 2},  {7, 1},  {8, 0},  {9, 0},  {10, 1},
                             {11, 0}, {12, 2}, {13, 0}, {14, 3}, {15, 0}, {16, 1}, {17, 0}, {18, 2}, {19, 0}, {20, 3}};

class WoolPiece : public SheepYardTest, public ::testing::WithParamInterface<Piece> {};

TEST_P(WoolPiece, DroppedIntoTheBucketShowsItsFillAndVanishes) {
  GameObject& self = piece(GetParam().number);
  touch(*trimmer, self);
  touch(self, "wool bucket");
  // Checks all four, so showing a second fill beside the right one fails too.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(fills[k]->activeSelf(), k == GetParam().fill) << "fill " << k;
  EXPECT_FALSE(self.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Twenty, WoolPiece, ::testing::ValuesIn(kPieces),
                         [](const auto& info) { return "wool" + std::to_string(info.param.number); });

// wool1 and wool4 share fill 0. The second drop finds it on already and must neither switch it off
// nor move on to another fill.
TEST_F(SheepYardTest, APieceWhoseFillIsOnOnlyVanishes) {
  touch(piece(1), "wool bucket");
  touch(piece(4), "wool bucket");
  EXPECT_TRUE(fills[0]->activeSelf());
  for (int k = 1; k < 4; ++k) EXPECT_FALSE(fills[k]->activeSelf()) << "fill " << k;
  EXPECT_FALSE(piece(1).activeSelf());
  EXPECT_FALSE(piece(4).activeSelf());
}

TEST_F(SheepYardTest, APieceTouchingAnythingButTheBucketStaysAndShowsNothing) {
  // Case, a trailing space and a missing word each break the match with "wool bucket".
  for (const char* name : {"Wool bucket", "wool bucket ", "bucket", "top", "trimmer", "floor"}) touch(piece(14), name);
  EXPECT_TRUE(piece(14).activeSelf());
  for (GameObject* fill : fills) EXPECT_FALSE(fill->activeSelf());
}

// Even an uncut piece's script sees its contacts: only its drag waits for the cut.
TEST_F(SheepYardTest, TheBucketRuleIsByNameAlone) {
  // It has the script and all four fills but no piece's name, so even the right bucket leaves it
  // active.
  GameObject& stranger = f.object("tuft", &root);
  Wool& s = f.attach<Wool>(stranger, woolClass());
  s.wool = fills;
  touch(stranger, "wool bucket");
  EXPECT_TRUE(stranger.activeSelf());
  for (GameObject* fill : fills) EXPECT_FALSE(fill->activeSelf());
  // Never cut, so its script is still disabled as the fixture built it.
  touch(piece(20), "wool bucket");
  EXPECT_TRUE(fills[3]->activeSelf()) << "a disabled Wool script still gets its contacts";
}

TEST_F(SheepYardTest, ACarriedPieceFollowsThePointerAndNothingElse) {
  GameObject& self = piece(9);
  touch(*trimmer, self);
  // Read after the cut, because the cut moves the piece under another parent and so changes its
  // place among siblings.
  const int index = self.siblingIndex();
  // The first two points lie far outside the box that holds the sheep and the grass, so any such
  // limit would show.
  for (glm::vec2 p : {glm::vec2{-95, -50}, glm::vec2{95, 50}, glm::vec2{3, -7}}) {
    pointAt(p.x, p.y);
    woolScript(self).onDrag();
    expectAt(self, {p.x, p.y, 0}, "under the pointer, unclamped");
    EXPECT_EQ(self.siblingIndex(), index) << "not brought to the front";
  }
  woolScript(self).onEndDrag();
  expectAt(self, {3, -7, 0}, "stays where it was let go");
  EXPECT_TRUE(self.activeSelf());
}

}  // namespace
}  // namespace farm::testing
