/*
 * Checks which pictures a DrawList takes from a scene, in what order, where they lie on the screen
 * and which one a press hits. Each test sets up a small stage of pictures in world units and
 * builds a list from it. The helpers build a fresh list on each call, so they see changes made to
 * the scene since the last one.
 */
#include "engine/core/draw_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/image.h"

namespace farm::testing {
namespace {

// The default camera shows 200 x 112.5 world units: on 1920 x 1080 pixels a unit is 9.6 pixels
// and the world's origin is at (960, 540).
constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

// World (20, 0) becomes pixel (1152, 540).
glm::vec2 screenOf(glm::vec2 world) { return glm::vec2(960.0f, 540.0f) + world * 9.6f; }

struct Stage {
  Scene scene{"Stage"};

  // The position is local to the parent, while the size is that of the image before any scaling.
  // Later siblings are drawn on top, so the order of calls sets the stacking.
  GameObject& picture(const std::string& name, glm::vec2 at, glm::vec2 size, GameObject* parent = nullptr) {
    GameObject& o = scene.create(name, parent);
    o.setLocalPosition({at, 0.0f});
    o.addImage().size = size;
    return o;
  }
  DrawList list() const { return DrawList::of(scene, kScreen); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    const DrawList drawn = list();
    for (const DrawnImage& image : drawn.images())
      out.push_back(image.object->name() + (image.touchable ? "" : " (untouchable)"));
    return out;
  }
  // Gives a name even for a miss, so that a failed comparison prints which picture was hit.
  std::string hit(glm::vec2 world) const {
    const GameObject* o = list().hitTest(screenOf(world));
    return o ? o->name() : "(none)";
  }
};

TEST(DrawList, HoldsEnabledImagesOfActiveObjectsInDrawingOrder) {
  Stage s;
  GameObject& back = s.picture("back", {0, 0}, {100, 100});
  s.picture("back child", {0, 0}, {10, 10}, &back);
  s.scene.create("holder without image", &back);
  s.picture("disabled", {0, 0}, {10, 10}).image()->setEnabled(false);
  GameObject& off = s.picture("off", {0, 0}, {10, 10});
  off.setActive(false);
  // Active itself, but left out because its parent is switched off.
  s.picture("under off", {0, 0}, {10, 10}, &off);
  s.picture("decoration", {0, 0}, {10, 10}).image()->raycastTarget = false;
  // Fully transparent, yet it stays in the list and can still be touched.
  s.picture("clear", {0, 0}, {10, 10}).image()->setColor({255, 255, 255, 0});
  GameObject& front = s.picture("brought to front", {0, 0}, {10, 10});
  // Moves the whole branch behind its siblings in the order, so the child follows its parent to
  // the end.
  back.setAsLastSibling();

  EXPECT_EQ(s.names(),
            (std::vector<std::string>{"decoration (untouchable)", "clear", "brought to front", "back", "back child"}));
  front.setActive(false);
  EXPECT_EQ(s.names().size(), 4u) << "a list is what the scene shows as it is built";
}

TEST(DrawList, GivesEachPictureItsRectangleOnTheScreen) {
  Stage s;
  s.picture("plain", {10, 5}, {10, 10});
  GameObject& wide = s.scene.create("wide");
  wide.setLocalScale({2, 1, 1});
  s.picture("stretched", {0, 0}, {10, 10}, &wide);
  GameObject& turned = s.picture("turned", {0, 0}, {20, 10});
  turned.setLocalEulerAngles({0, 0, 90});

  const DrawList list = s.list();
  ASSERT_EQ(list.images().size(), 3u);
  struct Case {
    glm::vec2 low, high;
  };
  // "plain" covers world x 5 to 15, which is 960 + 48 = 1008 to 960 + 144 = 1104. "stretched"
  // doubles in width only, and the quarter turn makes the 20 x 10 picture 10 wide and 20 high.
  const Case expected[]{{{1008, 540}, {1104, 636}}, {{864, 492}, {1056, 588}}, {{912, 444}, {1008, 636}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const ScreenRect& r = list.images()[i].rect;
    SCOPED_TRACE(list.images()[i].object->name());
    EXPECT_NEAR(r.low.x, expected[i].low.x, 1e-3);
    EXPECT_NEAR(r.low.y, expected[i].low.y, 1e-3);
    EXPECT_NEAR(r.high.x, expected[i].high.x, 1e-3);
    EXPECT_NEAR(r.high.y, expected[i].high.y, 1e-3);
  }
  EXPECT_TRUE(list.onScreen({0, 0}));
  // The far corner counts as on the screen, so the bounds include both ends.
  EXPECT_TRUE(list.onScreen(kScreen));
  EXPECT_FALSE(list.onScreen({1921, 10}));
  EXPECT_FALSE(list.onScreen({10, -0.5f}));
}

TEST(DrawList, HitTestTakesTheTopmostTouchablePicture) {
  Stage s;
  GameObject& back = s.picture("back", {0, 0}, {100, 100});
  s.picture("child", {20, 0}, {10, 10}, &back);
  s.picture("later", {-20, 0}, {10, 10});
  // Drawn above "later" at the same spot, so a hit test that ignored raycastTarget would return
  // it.
  s.picture("glass", {-20, 0}, {10, 10}).image()->raycastTarget = false;

  EXPECT_EQ(s.hit({0, 0}), "back");
  EXPECT_EQ(s.hit({20, 0}), "child");
  EXPECT_EQ(s.hit({-20, 0}), "later") << "a picture the pointer passes through takes nothing";
  // "back" reaches only to x = 50.
  EXPECT_EQ(s.hit({60, 0}), "(none)");
}

// A touch side of 192 reference pixels is 20 world units on a 200-unit-wide view: a 4-unit
// picture at x = 20 is touched from x = 10 to 30.
TEST(DrawList, TouchAreaAboveAPictureTakesThePressUnlessThatPictureAnswers) {
  struct Case {
    const char* name;
    bool backIsButton;
    glm::vec2 at;
    const char* hit;
  };
  const Case cases[]{
      {"on the small picture", false, {20, 0}, "small"},
      {"in its area over a plain picture", false, {28, 0}, "small"},
      {"past its area", false, {31, 0}, "back"},
      {"in its area over a button", true, {28, 0}, "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    GameObject& back = s.picture("back", {0, 0}, {100, 100});
    // With a button, "back" answers presses itself, so it keeps those on its own picture even
    // where the touch area of "small" lies above it.
    if (c.backIsButton) back.addButton();
    GameObject& small = s.picture("small", {20, 0}, {4, 4});
    small.image()->touchSide = 192.0f;
    EXPECT_EQ(s.hit(c.at), c.hit);
  }
  Stage s;
  s.picture("small", {20, 0}, {4, 4}).image()->touchSide = 192.0f;
  // Drawn after "small" but far from the press, so it must not affect the result.
  s.picture("over", {-50, 0}, {4, 4});
  EXPECT_EQ(s.hit({12, 0}), "small") << "an area with no picture under it takes the press";
  // Covers x = 13 to 17, inside the area of "small" but clear of its drawn 18 to 22, and is
  // created later, so it lies on top.
  s.picture("above", {15, 0}, {4, 4});
  EXPECT_EQ(s.hit({15, 0}), "above") << "a picture drawn above the area keeps its own press";
}

}  // namespace
}  // namespace farm::testing
