// Which areas of the screen a frame must draw again, from what it and the last frame draw.
#include "frontend/frame_plan.h"

#include <gtest/gtest.h>

#include <sstream>

namespace farm {
namespace {

constexpr glm::vec2 kScreen{1000.0f, 500.0f};

// An upright item from (x, y) to (x + w, y + h) in target pixels.
DrawItem item(float x, float y, float w, float h, bool clipsExactly = true, SDL_Texture* texture = nullptr) {
  // The corners run from (x, y + h) along that edge, then back along the edge at y.
  const std::array<glm::vec2, 4> corners{{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}};
  // With clipsExactly false, a change that touches the item widens the area to the item's whole
  // bounds, as the pond case below shows.
  return {corners, {200, 100, 50, 255}, texture, boundsOf(corners, kScreen), clipsExactly};
}

// A picture copied at its own size, which lands on whole pixels.
DrawItem copyAt(float x, float y) {
  // A made-up address that tells one texture from another. Nothing may read through it.
  DrawItem d = item(x, y, 20, 20, true, reinterpret_cast<SDL_Texture*>(0x1000));
  // The cast cuts off the fraction, so 10.2 and 10.5 both land on pixel 10 and 11.1 on pixel 11.
  d.placed = {int(x), int(y), 20, 20};
  return d;
}

// A picture copied scaled: SDL cuts its rectangle to whole pixels too, but it is drawn whole.
DrawItem scaledAt(float x, float y, float w) {
  DrawItem d = item(x, y, w, 20, false, reinterpret_cast<SDL_Texture*>(0x2000));
  // The width is cut the same way: 30.1 and 30.6 both give 30, and 31.1 gives 31.
  d.placed = {int(x), int(y), int(w), 20};
  return d;
}

// Plans made here share the scene and size and keep the other fields at their defaults, so two of
// them differ by their items alone.
FramePlan planOf(std::vector<DrawItem> items) {
  FramePlan plan;
  plan.pixels = kScreen;
  plan.scene = 1;
  plan.items = std::move(items);
  return plan;
}

// Keeps two results apart: no value means the whole screen must be drawn and prints "all", while
// an empty list means nothing changed and prints an empty string.
std::string show(const std::optional<std::vector<SDL_Rect>>& areas) {
  if (!areas) return "all";
  std::ostringstream s;
  for (const SDL_Rect& r : *areas) s << "(" << r.x << " " << r.y << " " << r.w << " " << r.h << ")";
  return s.str();
}

TEST(FramePlan, BoundsTakeAMarginAndStayOnTheTarget) {
  // The edges are rounded outwards and then moved out by two pixels: x from 10.5 to 40.5 becomes
  // 10 to 41, then 8 to 43, which is 35 wide.
  const SDL_Rect inside = item(10.5f, 20.0f, 30.0f, 40.0f).bounds;
  EXPECT_EQ(show(std::vector{inside}), "(8 18 35 44)");
  // Cut at the target's edges: x from -50 to 50 ends as 0 to 52, and y starts at 478 and stops at
  // 500, leaving 22.
  const SDL_Rect overEdge = item(-50.0f, 480.0f, 100.0f, 100.0f).bounds;
  EXPECT_EQ(show(std::vector{overEdge}), "(0 478 52 22)");
  const SDL_Rect off = item(2000.0f, 0.0f, 10.0f, 10.0f).bounds;
  EXPECT_EQ(off.w * off.h, 0);
}

// What the last frame drew, what the next one draws, and the areas expected in the form that
// show() prints.
struct Change {
  const char* what;
  std::vector<DrawItem> shown, next;
  const char* areas;
};

TEST(FramePlan, AreasFollowWhatChanged) {
  const DrawItem backdrop = item(0, 0, 1000, 500);
  const DrawItem scaledPond = item(300, 300, 200, 100, false);
  // For the moved fish, the old bounds span x 8 to 32 and the new ones 13 to 37, so together 8 to
  // 37, 29 wide. In the last case the joined bounds cover 612 x 500 of 1000 x 500 pixels, more
  // than half, and the answer is the whole screen.
  const std::vector<Change> changes{
      {"nothing", {backdrop, item(10, 10, 20, 20)}, {backdrop, item(10, 10, 20, 20)}, ""},
      {"a fish moved 5 px: its old and new place, as one",
       {backdrop, item(10, 10, 20, 20)},
       {backdrop, item(15, 10, 20, 20)},
       "(8 8 29 24)"},
      {"two far apart: two areas",
       {backdrop, item(10, 10, 20, 20), item(900, 400, 20, 20)},
       {backdrop, item(10, 12, 20, 20), item(900, 402, 20, 20)},
       "(8 8 24 26)(898 398 24 26)"},
      {"two close: their areas join",
       {backdrop, item(10, 10, 20, 20), item(30, 10, 20, 20)},
       {backdrop, item(10, 12, 20, 20), item(30, 12, 20, 20)},
       "(8 8 44 26)"},
      {"over a scaled picture: all of it is drawn again",
       {backdrop, scaledPond, item(310, 310, 20, 20)},
       {backdrop, scaledPond, item(312, 310, 20, 20)},
       "(298 298 204 104)"},
      {"a colour changed",
       {backdrop, item(10, 10, 20, 20)},
       {backdrop,
        [] {
          // The helper takes no colour, so it is changed afterwards. The place stays the same,
          // which leaves the colour as the sole reason for an area.
          DrawItem d = item(10, 10, 20, 20);
          d.color.a = 100;
          return d;
        }()},
       "(8 8 24 24)"},
      {"a copy moved a third of a pixel, on the same whole pixels",
       {backdrop, copyAt(10.2f, 10)},
       {backdrop, copyAt(10.5f, 10)},
       ""},
      {"and on to the next", {backdrop, copyAt(10.5f, 10)}, {backdrop, copyAt(11.1f, 10)}, "(8 8 26 24)"},
      {"a scaled copy moved and grew within the same whole pixels",
       {backdrop, scaledAt(10.2f, 10, 30.1f)},
       {backdrop, scaledAt(10.7f, 10, 30.6f)},
       ""},
      {"a scaled copy a pixel wider",
       {backdrop, scaledAt(10.2f, 10, 30.1f)},
       {backdrop, scaledAt(10.2f, 10, 31.1f)},
       "(8 8 36 24)"},
      {"one more item", {backdrop}, {backdrop, item(10, 10, 20, 20)}, "all"},
      {"half the screen and more", {backdrop, item(0, 0, 600, 500)}, {backdrop, item(10, 0, 600, 500)}, "all"},
  };
  for (const Change& c : changes) EXPECT_EQ(show(changedAreas(planOf(c.shown), planOf(c.next))), c.areas) << c.what;
}

// Every variant starts again from the shown plan and changes one field, so each difference must be
// enough by itself. The items stay equal, and comparing those alone would find nothing to draw.
TEST(FramePlan, AnotherSceneSizeCardOrTextureIsDrawnWhole) {
  const FramePlan shown = planOf({item(0, 0, 1000, 500)});
  std::vector<std::pair<const char*, FramePlan>> others;
  FramePlan p = shown;
  p.scene = 2;
  others.emplace_back("another scene", p);
  p = shown;
  p.pixels = {1000, 600};
  others.emplace_back("a resized window", p);
  p = shown;
  p.caption = "Advert";
  others.emplace_back("the advert card", p);
  p = shown;
  p.texturesMade = 7;
  others.emplace_back("a texture made since", p);
  for (const auto& [what, next] : others) EXPECT_EQ(show(changedAreas(shown, next)), "all") << what;
}

}  // namespace
}  // namespace farm
