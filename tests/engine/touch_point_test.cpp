// Where a finger can touch an object: found through the event system's own hit
// test, so it is wherever a real press would reach the object.
#include "engine/events/touch_point.h"

#include "engine/events/event_system.h"
#include "engine_fixture.h"

namespace farm::testing {
namespace {

class TouchPoint : public EngineTest {
 protected:
  // Under a root at world scale: (0, 0) is the screen centre, 9.6 pixels a unit.
  void bootScene(FakeProvider::Builder builder) {
    provider.builders["A"] = std::move(builder);
    boot("A");
    game->frame(kFrame);
  }
  TouchSearch search(std::string_view name) { return findTouchPoint(*game, find(name)); }
  std::string hitAt(glm::vec2 screen) {
    const GameObject* o = game->events().hitTest(screen);
    return o ? o->name() : "(none)";
  }
};

TEST_F(TouchPoint, TheMiddleWhenNothingCoversIt) {
  bootScene([](SceneBuild& b) { b.picture("sheep", {10, 5}, {20, 10}); });
  const TouchSearch s = search("sheep");
  ASSERT_TRUE(s.point);
  EXPECT_EQ(*s.point, screenOf({10, 5}));
  EXPECT_TRUE(s.hittable);
}

// A fleece drawn over the sheep's middle leaves its head free, on the left.
TEST_F(TouchPoint, BesideWhatCoversTheMiddleNearestTheMiddle) {
  bootScene([](SceneBuild& b) {
    b.picture("sheep", {0, 0}, {20, 10});
    b.picture("fleece", {2, 0}, {16, 12});
  });
  const TouchSearch s = search("sheep");
  ASSERT_TRUE(s.point);
  EXPECT_EQ(hitAt(*s.point), "sheep");
  // The fleece ends at x = -6: the nearest free column of the search is at -6.25.
  EXPECT_EQ(*s.point, screenOf({-6.25f, 0.0f}));
}

TEST_F(TouchPoint, NoneWhenCoveredEverywhereAndWhatCoversItIsNamed) {
  bootScene([](SceneBuild& b) {
    b.picture("hen", {0, 0}, {10, 10});
    b.picture("home", {0, 0}, {40, 40});
  });
  const TouchSearch s = search("hen");
  EXPECT_FALSE(s.point);
  EXPECT_TRUE(s.onScreen);
  ASSERT_NE(s.cover, nullptr);
  EXPECT_EQ(s.cover->name(), "home");
}

// The screen is 200 x 112.5 world units around (0, 0).
TEST_F(TouchPoint, OnlyTheScreenCounts) {
  bootScene([](SceneBuild& b) {
    b.picture("gone", {130, 0}, {10, 10});
    b.picture("below", {0, -70}, {10, 10});
    b.picture("half out", {100, 20}, {10, 10});
  });
  EXPECT_FALSE(search("gone").point);
  EXPECT_FALSE(search("gone").onScreen);
  EXPECT_EQ(search("gone").cover, nullptr);
  EXPECT_FALSE(search("below").point);
  const TouchSearch half = search("half out");
  ASSERT_TRUE(half.point);
  EXPECT_LE(half.point->x, 1920.0f);
  EXPECT_EQ(hitAt(*half.point), "half out");
}

// A press on a part travels up to the whole, so a part that shows is enough.
TEST_F(TouchPoint, APartThatShowsReachesTheWhole) {
  bootScene([](SceneBuild& b) {
    GameObject& hen = b.picture("hen", {0, 0}, {10, 10});
    b.picture("wing", {12, 0}, {6, 6}, &hen);
    b.picture("shelf", {0, 0}, {20, 20});
    GameObject& bare = b.object("bare holder");
    bare.setLocalPosition({-40, 0, 0});
    b.picture("inside", {0, 0}, {6, 6}, &bare);
  });
  const TouchSearch hen = search("hen");
  ASSERT_TRUE(hen.point);
  EXPECT_EQ(hitAt(*hen.point), "wing");
  ASSERT_TRUE(search("bare holder").point);
  EXPECT_EQ(*search("bare holder").point, screenOf({-40, 0}));
}

TEST_F(TouchPoint, NothingToTouchWithoutAPictureThePointerHits) {
  bootScene([](SceneBuild& b) {
    b.object("bare");
    b.picture("decoration", {0, 0}, {10, 10}).image()->raycastTarget = false;
    b.picture("hidden", {20, 0}, {10, 10}).image()->setEnabled(false);
    b.picture("off", {40, 0}, {10, 10}).setActive(false);
  });
  for (const char* name : {"bare", "decoration", "hidden", "off"}) {
    const TouchSearch s = search(name);
    EXPECT_FALSE(s.point) << name;
    EXPECT_FALSE(s.hittable) << name;
  }
}

// Turned a quarter, a long picture stands upright: its free end is above, not beside.
TEST_F(TouchPoint, FollowsTheObjectsTurn) {
  bootScene([](SceneBuild& b) {
    GameObject& stick = b.picture("stick", {0, 0}, {30, 4});
    stick.setLocalEulerAngles({0, 0, 90});
    b.picture("cap", {0, -3}, {10, 26});
  });
  const TouchSearch s = search("stick");
  ASSERT_TRUE(s.point);
  EXPECT_EQ(hitAt(*s.point), "stick");
  EXPECT_GT(s.point->y, screenOf({0, 10}).y);
}

}  // namespace
}  // namespace farm::testing
