// The real pond, played with the pointer through the real loop and physics: the
// swinging fish cross the hook's way often enough that a child who keeps casting
// catches fish, and not always the same one. (tests/scenarios/fishing/every_fish.scn
// catches each of the seven.)
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/played_scene.h"

namespace farm {
namespace {

// The pond as a child plays it: taps on the fishing button, caught fish carried to the bucket.
class Pond {
 public:
  void wait(float seconds) { scene_.wait(seconds); }
  void tap(const char* name) { scene_.tap(scene_.find(name)); }
  void drag(const std::string& from, const char* to) { scene_.drag(scene_.find(from), scene_.find(to)); }
  // The caught fish on the hook, 0 for none.
  int onHook() const {
    int found = 0;
    for (int n = 1; n <= 7; ++n)
      if (scene_.find("Fish" + std::to_string(n)).activeSelf()) found = n;
    return found;
  }
  bool buttonAnswers() const {
    const GameObject& btn = scene_.find("btn");
    return btn.activeInHierarchy() && btn.button()->enabled();
  }

 private:
  testing::PlayedScene scene_{"FishingScene"};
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
