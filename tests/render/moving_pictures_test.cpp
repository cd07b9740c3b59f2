// Which scaled pictures are worth a raster of their own size: those that move on every frame
// for a second at one size.
#include "frontend/moving_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace farm {
namespace {

std::array<glm::vec2, 4> square(float x, float side) { return {{{x, side}, {x + side, side}, {x + side, 0}, {x, 0}}}; }

struct Sighting {
  int size;
  float x;
  bool seen = true;  // not drawn on this frame when false
};

struct Play {
  const char* what;
  std::function<Sighting(int frame)> frame;
  int firstSteady;  // the first frame on which it counts as steady; -1: none in 200
};

const Play kPlays[]{
    {"a fish swimming a third of a pixel a frame",
     [](int f) {
       return Sighting{140, 0.33f * float(f)};
     },
     60},
    {"standing still",
     [](int) {
       return Sighting{140, 10.0f};
     },
     -1},
    {"a wiggle of half a second, then still",
     [](int f) {
       return Sighting{140, f < 27 ? float(f % 3) : 0.0f};
     },
     -1},
    {"stopping for a frame starts the count again",
     [](int f) {
       return Sighting{140, f == 30 ? 29.0f : float(std::min(f, 29) + std::max(f - 30, 0))};
     },
     90},
    {"growing as it moves",
     [](int f) {
       return Sighting{100 + f, float(f)};
     },
     -1},
    {"growing, then swimming at one size",
     [](int f) {
       return Sighting{std::min(100 + f, 150), float(f)};
     },
     110},
    {"hidden for a frame starts the count again",
     [](int f) {
       return Sighting{140, float(f), f != 40};
     },
     101},
};

TEST(MovingPictures, APictureIsSteadyAfterMovingOnEveryFrameForASecondAtOneSize) {
  for (const Play& play : kPlays) {
    MovingPictures moving;
    int image = 0, other = 0;  // two images, told apart by address
    int steadyFrom = -1;
    for (int f = 0; f < 200; ++f) {
      moving.nextFrame();
      // A still picture drawn before it on every frame changes nothing.
      EXPECT_FALSE(moving.steady(&other, 80, square(500, 80))) << play.what;
      const Sighting s = play.frame(f);
      if (s.seen && moving.steady(&image, s.size, square(s.x, float(s.size))) && steadyFrom < 0) steadyFrom = f;
    }
    EXPECT_EQ(steadyFrom, play.firstSteady) << play.what;
  }
}

TEST(MovingPictures, ANewSceneForgetsWhatItSaw) {
  MovingPictures moving;
  int image = 0;
  for (int f = 0; f <= MovingPictures::kFramesMoving; ++f) {
    moving.nextFrame();
    moving.steady(&image, 140, square(float(f), 140));
  }
  moving.nextFrame();
  EXPECT_TRUE(moving.steady(&image, 140, square(100, 140)));
  moving.forget();
  moving.nextFrame();
  EXPECT_FALSE(moving.steady(&image, 140, square(101, 140))) << "the same address in a new scene is a new image";
}

}  // namespace
}  // namespace farm
