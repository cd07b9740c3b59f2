/*
 * Checks how the camera maps screen pixels to world positions and how much of the world a given
 * screen shows. Each test boots a game on a one-object scene, then compares the view size and
 * converted points with values worked out by hand. Screen pixels start at the bottom left, and the
 * third screen coordinate is the depth in front of the camera.
 */
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine_fixture.h"

namespace farm::testing {
namespace {

struct AspectCase {
  const char* name;
  glm::vec2 screen;
  glm::vec2 view;  // world units shown
};

class CameraTest : public EngineTest {};

// At least 200 x 112.5 always shows; the spare axis widens with the screen.
TEST_F(CameraTest, ScreenToWorldAtCommonAspects) {
  // At 1920 x 1200 the width sets the scale, so the height is 200 * 1200 / 1920 = 125; at 2400 x
  // 1080 the height does, so the width is 112.5 * 2400 / 1080 = 250.
  const AspectCase cases[] = {
      {"16:9", {1920, 1080}, {200, 112.5f}},
      {"16:10", {1920, 1200}, {200, 125}},
      {"20:9", {2400, 1080}, {250, 112.5f}},
  };
  for (const auto& c : cases) {
    provider.builders["A"] = [](SceneBuild& b) {
      b.scene.camera.centre = {5, -3};
      b.object("a");
    };
    GameOptions options;
    options.screenSize = c.screen;
    boot("A", options);
    SCOPED_TRACE(c.name);
    const Camera& cam = game->camera();
    EXPECT_NEAR(game->viewSize().x, c.view.x, 1e-3f);
    EXPECT_NEAR(game->viewSize().y, c.view.y, 1e-3f);
    const glm::vec3 centre = cam.screenToWorld({c.screen.x / 2, c.screen.y / 2, 100});
    EXPECT_LT(glm::distance(centre, glm::vec3(5, -3, 0)), 1e-4f) << glm::to_string(centre);
    const glm::vec3 corner = cam.screenToWorld({0, 0, 100});
    EXPECT_LT(glm::distance(corner, glm::vec3(5 - c.view.x / 2, -3 - c.view.y / 2, 0)), 1e-3f)
        << "bottom-left pixel, got " << glm::to_string(corner);
    // Depth 100 lands on z = 0, so depth 40 lands on z = -60, with the same x and y extent at
    // either depth.
    const glm::vec3 top = cam.screenToWorld({c.screen.x, c.screen.y, 40});
    EXPECT_LT(glm::distance(top, glm::vec3(5 + c.view.x / 2, -3 + c.view.y / 2, -60)), 1e-3f) << glm::to_string(top);
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(-97.5f, 40, 3), glm::vec3(123, -56, -10)}) {
      const glm::vec3 back = cam.screenToWorld(cam.worldToScreen(p));
      EXPECT_LT(glm::distance(back, p), 1e-3f) << glm::to_string(p) << " came back as " << glm::to_string(back);
    }
  }
}

TEST_F(CameraTest, ResizingTheScreenChangesTheView) {
  provider.builders["A"] = [](SceneBuild& b) { b.object("a"); };
  boot("A");
  // A square screen needs 6 pixels a unit to fit 200 across, so 200 also show upwards and x = 100
  // falls on the right edge.
  game->setScreenSize({1200, 1200});
  EXPECT_NEAR(game->viewSize().x, 200.0f, 1e-3f);
  EXPECT_NEAR(game->viewSize().y, 200.0f, 1e-3f);
  EXPECT_NEAR(game->camera().worldToScreen({100, 0, 0}).x, 1200.0f, 1e-3f);
}

}  // namespace
}  // namespace farm::testing
