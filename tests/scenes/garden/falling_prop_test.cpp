// The falling prop and the back button's change of background.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenes/garden/drag.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

// The script is called directly, with no frame loop or physics step, so each value checked was set
// either by the test or by the handler itself.
class FallingProp : public ::testing::Test {
 protected:
  FallingProp() {
    prop.addCollider();
    // The starting gravity of 0.5 differs from both values the script sets, 0 while carried and 1
    // once let go, so neither check can pass on an untouched body.
    prop.addBody().setGravityScale(0.5f);
  }

  // Members are built in this order and the others come out of f, so it has to stay first; the
  // collider and body are added later still, in the constructor's body.
  ScriptFixture f;
  GameObject& props = f.object("props");
  GameObject& prop = f.object("apple", &props);
  GameObject& second = f.object("pear", &props);
  GameObject& third = f.object("plum", &props);
  Drag& script = f.attach<Drag>(prop, dragClass());
};

TEST_F(FallingProp, CarriedOnTopWithoutColliderOrGravityAfterEveryMove) {
  const glm::vec2 moves[] = {{-20, 5}, {30, -10}, {90, 40}};
  for (const auto& m : moves) {
    // Each pass undoes what the previous drag did: the collider is on again, gravity is back and a
    // new "leaf" is the last sibling. So every onDrag has to do all three steps afresh, not just
    // the first of a drag.
    prop.collider()->setEnabled(true);
    prop.body()->setGravityScale(1.0f);
    f.object("leaf", &props);  // a sibling that came after it meanwhile
    f.pointAt(m.x, m.y);
    script.onDrag();
    EXPECT_FALSE(prop.collider()->enabled());
    EXPECT_EQ(prop.body()->gravityScale(), 0.0f);
    EXPECT_EQ(&props.child(props.childCount() - 1), &prop) << "last of its siblings";
    EXPECT_NEAR(prop.position().x, m.x, 1e-4);
    EXPECT_NEAR(prop.position().y, m.y, 1e-4);
  }
}

TEST_F(FallingProp, LetGoItFallsFromWhereItIsWithGravityOne) {
  f.pointAt(25, 12);
  script.onDrag();
  script.onEndDrag();
  EXPECT_TRUE(prop.collider()->enabled());
  // Gravity becomes exactly 1, not the 0.5 the prop had before it was picked up: the script sets a
  // fixed value and does not restore the old one.
  EXPECT_EQ(prop.body()->gravityScale(), 1.0f);
  EXPECT_NEAR(prop.position().x, 25.0f, 1e-4) << "not sent back anywhere";
  EXPECT_NEAR(prop.position().y, 12.0f, 1e-4);
  EXPECT_EQ(prop.parent(), &props);
}

TEST_F(FallingProp, WithoutABodyTheDragStopsAfterTheCollider) {
  GameObject& bare = f.object("stone", &props);
  bare.addCollider();
  Drag& s = f.attach<Drag>(bare, dragClass());
  // The throw comes from the missing body, yet the collider is already off by then, which fixes
  // the order of the two steps inside onDrag.
  EXPECT_THROW(s.onDrag(), MissingReference);
  EXPECT_FALSE(bare.collider()->enabled());
}

// What the change shows at one moment: the first background, the second, the animation.
struct Shown {
  bool bg, bg2, ani;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown;
// failures then print the three flags by name.
void PrintTo(const Shown& s, std::ostream* os) { *os << "bg " << s.bg << ", bg2 " << s.bg2 << ", ani " << s.ani; }

class BackButton : public ::testing::Test {
 protected:
  BackButton() {
    bg2.setActive(false);
    ani.setActive(false);
    ani.addAnimator();
    script.bg = &bg;
    script.bg2 = &bg2;
    script.ani = &ani;
  }
  Shown shown() const { return {bg.activeSelf(), bg2.activeSelf(), ani.activeSelf()}; }

  ScriptFixture f;
  GameObject& holder = f.object("backdrop");
  GameObject& bg = f.object("bg");
  GameObject& bg2 = f.object("bg2");
  GameObject& ani = f.object("ani");
  Drag& script = f.attach<Drag>(holder, dragClass());
};

TEST_F(BackButton, FirstBackgroundGoesTheAnimationPlaysTheSecondComesThenTheAnimationGoes) {
  script.OnbtnBack();
  EXPECT_EQ(shown(), (Shown{false, false, true}));
  EXPECT_EQ(ani.animator()->currentState(), "2");
  // Only Agg is asked for by the press. Agg1 joins the list once Agg has run, so the end at 1.0 s
  // is two chained waits of 0.5 s.
  EXPECT_EQ(f.events.lines, std::vector<std::string>{"call Agg 0.5"});
  f.calls.advance(0.49f);
  EXPECT_EQ(shown(), (Shown{false, false, true}));
  f.calls.advance(0.01f);
  EXPECT_EQ(shown(), (Shown{false, true, true}));
  f.calls.advance(0.49f);
  EXPECT_EQ(shown(), (Shown{false, true, true}));
  f.calls.advance(0.01f);
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  EXPECT_EQ(f.events.lines, (std::vector<std::string>{"call Agg 0.5", "call Agg1 0.5"}));
  f.calls.advance(5.0f);
  EXPECT_EQ(shown(), (Shown{false, true, false})) << "nothing brings the first background back";
}

// The two presses leave separate chains: the first runs at 0.5 and 1.0 s, the second at 1.2 and
// 1.7 s. The replayed animation is therefore switched off after 0.3 s, and the second chain's
// calls find the backgrounds and animation already as they would set them.
TEST_F(BackButton, ASecondPressAt07PlaysAgainButTheFirstPressStillEndsItAt10) {
  f.ui.pressed = "anything";  // the handler reads no control name
  script.OnbtnBack();
  f.calls.advance(0.7f);
  script.OnbtnBack();
  EXPECT_EQ(ani.animator()->timesPlayed("2"), 2);
  EXPECT_EQ(ani.animator()->stateTime(), 0.0f) << "played again from its start";
  f.calls.advance(0.29f);  // 0.99 s
  EXPECT_TRUE(ani.activeSelf());
  f.calls.advance(0.01f);  // 1.0 s: the first press's Agg1
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  f.calls.advance(0.19f);  // 1.19 s
  EXPECT_FALSE(ani.activeSelf());
  EXPECT_TRUE(f.calls.has("Agg"));
  f.calls.advance(0.01f);  // 1.2 s: the second press's Agg
  EXPECT_FALSE(f.calls.has("Agg"));
  EXPECT_TRUE(f.calls.has("Agg1"));
  EXPECT_EQ(shown(), (Shown{false, true, false}));
  f.calls.advance(0.49f);  // 1.69 s
  EXPECT_TRUE(f.calls.has("Agg1"));
  f.calls.advance(0.01f);  // 1.7 s: the second press's Agg1
  EXPECT_TRUE(f.calls.pending.empty());
  EXPECT_EQ(shown(), (Shown{false, true, false}));
}

TEST_F(BackButton, WithoutAnAnimatorTheChangeStopsBeforeItsDelayedCall) {
  GameObject& plain = f.object("plain");
  script.ani = &plain;
  // The background is already off and the new object on when the animator is found missing, so the
  // throw leaves the change half made with no Agg pending.
  EXPECT_THROW(script.OnbtnBack(), MissingReference);
  EXPECT_FALSE(bg.activeSelf());
  EXPECT_TRUE(plain.activeSelf());
  EXPECT_TRUE(f.calls.pending.empty());
}

}  // namespace
}  // namespace farm::testing
