// "Garden"'s cloud sweep as it is drawn: two halves of one picture, side by side,
// zoomed and faded by the animator of "ani". The day background goes the moment
// "back" is pressed and the evening one comes only half a second later, so the
// sweep alone must cover every window, and its halves must meet without a line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/offscreen_target.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kFrame = 1.0f / 60.0f;

// Windows from a 4 : 3 tablet to a 20 : 9 phone.
constexpr SDL_Point kWindows[] = {{1024, 768}, {1280, 800}, {1280, 720}, {1920, 1080}, {2400, 1080}};

class CloudSweep : public ::testing::Test {
 protected:
  // The back button's change, as far as the sweep goes: the day off, the sweep on and playing.
  void pressBack() {
    game.start("Garden");
    game.frame(kFrame);
    GameObject* bg = game.scene().find("bg");
    ani = game.scene().find("ani");
    ASSERT_TRUE(bg && ani && ani->animator());
    bg->setActive(false);
    ani->setActive(true);
    ani->animator()->play("2");
  }
  void play(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) game.frame(kFrame);
  }

  GameSession session{{kSource / "data", kSource / "assets"}, {}, {}};
  HeadlessSystem system;
  Game game{session.scenes(), session.ads(), system, GameOptions{}, {}};
  GameObject* ani = nullptr;
};

bool isBackground(Color32 c) {
  return c.r == Renderer::kBackground.r && c.g == Renderer::kBackground.g && c.b == Renderer::kBackground.b;
}

TEST_F(CloudSweep, CoversEveryWindowWhileNeitherBackgroundIsOn) {
  pressBack();
  float played = 0;
  for (const float at : {kFrame, 0.25f, 0.45f}) {  // zoomed in at first, at its own size by 0.5 s
    play(at - played);
    played = at;
    for (const SDL_Point window : kWindows) {
      SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y) + " at " + std::to_string(at) + " s");
      OffscreenTarget target(window.x, window.y, kSource / "assets");
      target.draw(game.scene(), {});
      int bare = 0;
      for (int y = 0; y < window.y; y += 3)
        for (int x = 0; x < window.x; ++x) bare += isBackground(target.pixel(x, y));
      EXPECT_EQ(bare, 0) << "pixels where nothing is drawn";
    }
  }
}

// The sweep alone, half faded over the bare background: a column at the seam that two
// halves both blend (or neither covers) is lighter (or darker) than both its neighbours.
TEST_F(CloudSweep, ItsHalvesMeetWithoutALineWhileItFades) {
  pressBack();
  play(0.7f);
  for (const auto& object : game.scene().objects())
    if (Image* image = object->image(); image && object.get() != ani && object->parent() != ani)
      image->setEnabled(false);
  ASSERT_GT(ani->image()->color().a, 60);
  ASSERT_LT(ani->image()->color().a, 200);
  for (const SDL_Point window : kWindows) {
    SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
    OffscreenTarget target(window.x, window.y, kSource / "assets");
    target.draw(game.scene(), {});
    auto apart = [](Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    for (int x = window.x / 2 - 2; x <= window.x / 2 + 2; ++x) {
      int standsOut = 0;
      for (int y = 0; y < window.y; ++y) {
        const Color32 left = target.pixel(x - 1, y), mid = target.pixel(x, y), right = target.pixel(x + 1, y);
        standsOut += apart(mid, left) > 6 && apart(mid, right) > 6 && apart(left, right) < 6;
      }
      EXPECT_LT(standsOut, window.y / 20) << "column " << x << " stands out from both neighbours";
    }
  }
}

}  // namespace
}  // namespace farm
