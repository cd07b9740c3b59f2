/*
 * Runs the drag steps through a small script whose handlers the tests call directly, after setting
 * the pointer in the fixture's input. Starting records the position, dragging moves the prop to
 * the pointer, clamps it and brings it to the front, and ending the drag puts it back. The start
 * handler must therefore run before the end handler. The last test leaves dragging aside and
 * checks how contact rules are matched by name.
 */
#include "interaction/drag_steps.h"

#include <gtest/gtest.h>

#include "interaction/contact_rules.h"
#include "support/script_fixture.h"

namespace farm {
namespace {

using testing::ScriptFixture;

class Prop : public ReturningScript {
 public:
  void start() override { RecordStartPosition(); }
  // The clamp works on the position the pointer step has just set. Clamping first would leave the
  // prop outside the area until the next drag.
  void onDrag() override {
    FollowPointer();
    ClampToArea(-100, 100, -35, 16);
    BringToFront();
  }
  void onEndDrag() override { ReturnToStart(); }
};

const ScriptClass& propClass() {
  // A local static is built once, on first use, and lives until the program ends, so it outlasts
  // each test's fixture.
  static const ScriptClass cls = ScriptClassBuilder<Prop>("Prop").draggable().build();
  return cls;
}

// The order of the members matters: the fixture comes first because the rest are made through it,
// and other is made after prop so that prop does not start as the last sibling.
struct DragStepsTest : ::testing::Test {
  ScriptFixture f;
  GameObject& root = f.object("root");
  GameObject& prop = f.object("prop", &root);
  GameObject& other = f.object("other", &root);
  Prop& script = f.attach<Prop>(prop, propClass());
};

TEST_F(DragStepsTest, FollowPointerPutsThePivotUnderThePointerAtDepth100) {
  prop.setPosition({-30.0f, 5.0f, 7.0f});
  // 1440 is 480 pixels right of the centre, and at 9.6 pixels a unit that is x = 50. This lies
  // inside the clamped area, so the clamp does not alter it.
  f.input.pointer = {1440.0f, 540.0f};  // three quarters across, halfway up
  script.onDrag();
  const glm::vec3 p = prop.position();
  EXPECT_FLOAT_EQ(p.x, 50.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f) << "depth 100 in front of a camera 100 behind the scene plane";
}

TEST_F(DragStepsTest, ClampHoldsEachAxisAtItsBoundAndFollowsBackInside) {
  struct Case {
    glm::vec2 pointer;
    glm::vec2 expected;
  };
  // The pointer's y grows upwards: 1080 would be y = 56.25 and stops at 16, while 0 would be
  // -56.25 and stops at -35.
  const Case cases[] = {
      {{1919.0f, 540.0f}, {99.8958f, 0.0f}},  // inside
      {{0.0f, 1080.0f}, {-100.0f, 16.0f}},    // above and left: both bounds
      {{960.0f, 0.0f}, {0.0f, -35.0f}},       // below
      {{960.0f, 700.0f}, {0.0f, 16.0f}},      // y 16.67 stops at 16
      {{960.0f, 600.0f}, {0.0f, 6.25f}},      // back below 16: follows again
  };
  // The cases share one prop and run in order, so the last one shows that a clamped prop is not
  // stuck at its bound.
  for (const auto& c : cases) {
    f.input.pointer = c.pointer;
    script.onDrag();
    EXPECT_NEAR(prop.position().x, c.expected.x, 1e-3) << "pointer " << c.pointer.x << "," << c.pointer.y;
    EXPECT_NEAR(prop.position().y, c.expected.y, 1e-3) << "pointer " << c.pointer.x << "," << c.pointer.y;
  }
}

// The clamp limits x and y only: a prop lying in front of or behind the scene plane stays
// at its depth, under a scaled parent too.
TEST_F(DragStepsTest, ClampKeepsTheDepthItFinds) {
  struct Case {
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {{150.0f, -50.0f, 12.5f}, {100.0f, -35.0f, 12.5f}},  // out on both axes
      {{-20.0f, 3.0f, -40.0f}, {-20.0f, 3.0f, -40.0f}},    // inside: nothing moves
      {{-120.0f, 30.0f, 0.25f}, {-100.0f, 16.0f, 0.25f}},
  };
  // Under this root a world depth of 12.5 is a local (12.5 - 3) / 0.5 = 19, so a clamp that
  // confused the two would change the depth.
  root.setLocalScale({0.5f, 0.5f, 0.5f});
  root.setLocalPosition({0.0f, 0.0f, 3.0f});
  for (const auto& c : cases) {
    prop.setPosition(c.from);
    // Called on the object directly, because the script's drag would first move the prop to the
    // scene plane and lose the depth under test.
    ClampToArea(prop, -100, 100, -35, 16);
    const glm::vec3 p = prop.position();
    EXPECT_NEAR(p.x, c.to.x, 1e-4) << "from z " << c.from.z;
    EXPECT_NEAR(p.y, c.to.y, 1e-4) << "from z " << c.from.z;
    EXPECT_NEAR(p.z, c.to.z, 1e-4) << "from z " << c.from.z;
  }
}

TEST_F(DragStepsTest, BringToFrontMakesThePropTheLastSibling) {
  ASSERT_EQ(root.children().back(), &other);
  script.onDrag();
  EXPECT_EQ(root.children().back(), &prop);
}

TEST_F(DragStepsTest, ReturnToStartGoesBackToTheRecordedWorldPosition) {
  // The local (40, 20) is (20, 10) in the world. Recording local values and restoring them as
  // world ones would end at (40, 20).
  root.setLocalScale({0.5f, 0.5f, 0.5f});
  prop.setLocalPosition({40.0f, 20.0f, 0.0f});
  script.start();
  script.onDrag();
  script.onEndDrag();
  EXPECT_FLOAT_EQ(prop.position().x, 20.0f);
  EXPECT_FLOAT_EQ(prop.position().y, 10.0f);
}

TEST_F(DragStepsTest, ReturnToStartBringsBackTheDepthToo) {
  prop.setPosition({10.0f, -5.0f, -6.0f});
  script.start();
  script.onDrag();  // the drag puts it on the scene plane
  ASSERT_FLOAT_EQ(prop.position().z, 0.0f);
  script.onEndDrag();
  EXPECT_FLOAT_EQ(prop.position().x, 10.0f);
  EXPECT_FLOAT_EQ(prop.position().y, -5.0f);
  EXPECT_FLOAT_EQ(prop.position().z, -6.0f);
}

TEST(ContactRules, EveryMatchingRuleRunsInOrderAndOtherNamesAreExact) {
  ScriptFixture f;
  GameObject& soap = f.object("soap");
  Prop& script = f.attach<Prop>(soap, propClass());
  std::vector<int> ran;
  // A rule runs when its first name equals the script's own object and its second the touched one.
  // The third rule fails on the first name and the fourth on the capital B. The last takes the
  // touched object too, and would push 0 if it were handed another one.
  const ContactRule<Prop> rules[] = {
      {"soap", "bubbles1", [&](Prop&) { ran.push_back(1); }},
      {"soap", "bubbles1", [&](Prop&) { ran.push_back(2); }},
      {"water pipe", "bubbles1", [&](Prop&) { ran.push_back(3); }},
      {"soap", "Bubbles1", [&](Prop&) { ran.push_back(4); }},
      {"soap", "bubbles1", [&](Prop&, GameObject& touched) { ran.push_back(touched.name() == "bubbles1" ? 5 : 0); }},
  };
  GameObject& target = f.object("bubbles1");
  runContactRules<Prop>(script, target, rules);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 5}));
}

}  // namespace
}  // namespace farm
