// The real pond, played with the pointer through the real loop and physics: the
// swinging fish cross the hook's way often enough that a child who keeps casting
// catches fish, and not always the same one. (tests/scenarios/fishing/every_fish.scn
// catches each of the seven.)
#include <array>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/scenario_context.h"
#include "engine/core/game.h"

namespace farm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Pond {
 public:
  Pond() : game_(session_.scenes(), session_.ads(), system_, GameOptions{}, quiet()) { game_.start("FishingScene"); }

  void wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) game_.frame(kFrame);
  }
  void tap(const char* name) {
    const glm::vec2 at = screenOf(name);
    game_.pointerDown(at);
    game_.frame(kFrame);
    game_.pointerUp(at);
    game_.frame(kFrame);
  }
  // A finger from one object to another, a frame per step, as a child drags.
  void drag(const std::string& from, const char* to) {
    glm::vec2 at = screenOf(from);
    const glm::vec2 end = screenOf(to);
    game_.pointerDown(at);
    game_.frame(kFrame);
    for (int step = 1; step <= 30; ++step) {
      game_.pointerMove(at + (end - at) * (static_cast<float>(step) / 30.0f));
      game_.frame(kFrame);
    }
    game_.pointerUp(end);
    game_.frame(kFrame);
  }
  // The caught fish on the hook, 0 for none.
  int onHook() const {
    int found = 0;
    for (int n = 1; n <= 7; ++n)
      if (find("Fish" + std::to_string(n)).activeSelf()) found = n;
    return found;
  }
  bool buttonAnswers() const { return find("btn").activeInHierarchy() && find("btn").button()->enabled(); }

 private:
  static LogSink quiet() {
    return [](const std::string&) {};
  }
  GameObject& find(const std::string& name) const {
    GameObject* o = game_.scene().find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  glm::vec2 screenOf(const std::string& name) const {
    const glm::vec3 s = const_cast<Game&>(game_).camera().worldToScreen(visibleCentre(find(name)));
    return {s.x, s.y};
  }

  GameSession session_{{std::filesystem::path(FARM_SOURCE_DIR) / "data", std::filesystem::path(FARM_SOURCE_DIR) / "assets"},
                       quiet(), {}};
  HeadlessSystem system_;
  mutable Game game_;
};

TEST(FishingPond, AChildWhoKeepsCastingCatchesEveryKindOfFish) {
  constexpr int kRuns = 3;
  constexpr int kCastsPerRun = 8;
  int casts = 0, catches = 0, longestMiss = 0;
  std::map<int, int> caught;
  for (int run = 0; run < kRuns; ++run) {
    Pond pond;
    pond.wait(1.3f * static_cast<float>(run));  // each run casts at other moments of the fish's swim
    int misses = 0;
    for (int k = 0; k < kCastsPerRun; ++k) {
      ASSERT_TRUE(pond.buttonAnswers()) << "run " << run << ", cast " << k;
      pond.tap("btn");
      pond.wait(4.2f);
      ++casts;
      const int fish = pond.onHook();
      if (!fish) {
        longestMiss = std::max(longestMiss, ++misses);
        continue;
      }
      misses = 0;
      ++catches;
      ++caught[fish];
      EXPECT_FALSE(pond.buttonAnswers()) << "a fish waits for the bucket";
      pond.drag("Fish" + std::to_string(fish), "bucket");
      EXPECT_EQ(pond.onHook(), 0) << "Fish" << fish << " carried into the bucket";
    }
  }
  const double rate = static_cast<double>(catches) / casts;
  std::printf("fishing pond: %d catches in %d casts (%.0f%%), longest run of empty casts %d\n", catches, casts,
              rate * 100.0, longestMiss);
  for (const auto& [fish, count] : caught) std::printf("  fish%d caught %d times\n", fish, count);
  EXPECT_GE(rate, 0.8);
  EXPECT_LE(longestMiss, 2) << "a child who casts a few times catches a fish";
  EXPECT_GE(caught.size(), 4u) << "the catches are not all the same fish";
}

}  // namespace
}  // namespace farm
