// "Garden"'s crew as it is drawn at home: the home seats put each character's arms
// where its own row says (some wider and lower than others), so the body pictures must
// reach them, or a child sees arms hanging beside the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/game_session.h"
#include "app/headless_system.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kFrame = 1.0f / 60.0f;

struct Span {
  float low, high;
};

// How far across and up an object's picture reaches in the world (it is not turned about z).
std::array<Span, 2> drawnSpans(const GameObject& o) {
  const glm::mat4 m = o.localToWorld();
  const Image& image = *o.image();
  std::array<Span, 2> spans{Span{1e9f, -1e9f}, Span{1e9f, -1e9f}};
  for (const glm::vec2 corner :
       {image.lowCorner(), image.highCorner(), glm::vec2(image.lowCorner().x, image.highCorner().y),
        glm::vec2(image.highCorner().x, image.lowCorner().y)}) {
    const glm::vec4 w = m * glm::vec4(corner, 0.0f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
      spans[axis].low = std::min(spans[axis].low, w[axis]);
      spans[axis].high = std::max(spans[axis].high, w[axis]);
    }
  }
  return spans;
}

float overlap(Span a, Span b) { return std::max(0.0f, std::min(a.high, b.high) - std::max(a.low, b.low)); }

class CrewAtHome : public ::testing::Test {
 protected:
  void SetUp() override {
    game.start("Garden");
    game.frame(kFrame);
  }
  // Carried a little and let go: the home placement seats it and sets its arms.
  void sendHome(const GameObject& character) {
    const glm::vec3 s = game.camera().worldToScreen(character.position());
    const glm::vec2 at{s.x, s.y - 30.0f};  // on the body, below the pivot at its top
    game.pointerDown(at);
    game.frame(kFrame);
    for (int step = 1; step <= 4; ++step) {
      game.pointerMove(at + glm::vec2(0.0f, 8.0f * float(step)));
      game.frame(kFrame);
    }
    game.pointerUp(at);
    game.frame(kFrame);
  }

  GameSession session{{kSource / "data", kSource / "assets"}, {}, {}};
  HeadlessSystem system;
  Game game{session.scenes(), session.ads(), system, GameOptions{}, {}};
};

TEST_F(CrewAtHome, EveryArmHangsFromItsBody) {
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "character" + std::to_string(n);
    GameObject* character = game.scene().find(name);
    ASSERT_TRUE(character && character->image()) << name;
    sendHome(*character);
    const std::string bench = n <= 4 ? "bench1" : "bench2";
    ASSERT_EQ(character->parent()->name(), bench) << name << " went home";
    const std::array<Span, 2> body = drawnSpans(*character);
    for (const char* armName : {"arm1", "arm2"}) {
      SCOPED_TRACE(name + "/" + armName);
      GameObject* arm = game.scene().find("root/" + bench + "/" + name + "/" + armName);
      ASSERT_TRUE(arm && arm->image());
      const std::array<Span, 2> drawn = drawnSpans(*arm);
      const float width = drawn[0].high - drawn[0].low;
      EXPECT_GE(overlap(drawn[0], body[0]), 0.5f * width)
          << "at least half the arm's width lies over the body: arm " << drawn[0].low << " to " << drawn[0].high
          << ", body " << body[0].low << " to " << body[0].high;
      EXPECT_GT(drawn[1].high, body[1].low) << "the arm starts below the top of the body";
      EXPECT_LE(drawn[1].high, body[1].high);
    }
  }
}

}  // namespace
}  // namespace farm
