// Dragging in the hen house: every prop follows the finger, eggs float while
// carried and fall when let go, hens stay where they are let go.
#include <gtest/gtest.h>

#include "hen_house_fixture.h"
#include "support/expect_at.h"

namespace farm::testing {
namespace {

// Nest eggs are built switched off, so the skip leaves the hens, the two loose eggs and the
// control holder. A single drag step must put the object's own position on the pointer, with no
// distance kept from where it stood.
TEST_F(HenHouseTest, EveryPropFollowsThePointerWithNoGrabOffset) {
  for (GameObject* o : scripted()) {
    if (!o->activeSelf()) continue;
    f.pointAt(17.0f, -9.0f);
    script(*o).onDrag();
    expectAt(*o, {17.0f, -9.0f, 0.0f}, "under the pointer");
  }
}

TEST_F(HenHouseTest, ACarriedEggHasNoGravityAfterEveryMove) {
  GameObject& egg = *looseEggs[0];
  for (float y : {10.0f, 20.0f, 30.0f}) {
    // Gravity goes back to 4 before each step, so a drag that cleared it just once would fail at y
    // 20.
    egg.body()->setGravityScale(4.0f);
    f.pointAt(5.0f, y);
    script(egg).onDrag();
    EXPECT_EQ(egg.body()->gravityScale(), 0.0f) << "at y " << y;
  }
  EXPECT_TRUE(f.calls.pending.empty()) << "carrying asks for nothing";
}

// Records the egg's gravity when the collider call is asked for, to show the order.
struct GravityAtRequest : DelayedCalls {
  FakeCalls& calls;
  const RigidBody2D& body;
  std::vector<float> gravity;
  GravityAtRequest(FakeCalls& c, const RigidBody2D& b) : calls(c), body(b) {}
  // Samples the gravity before passing the request on, so the fake calls still log it and the
  // sample shows the state at that moment.
  void request(Script& script, std::string_view method, float delay) override {
    gravity.push_back(body.gravityScale());
    calls.request(script, method, delay);
  }
};

TEST_F(HenHouseTest, ALetGoEggAsksForItsColliderFirstThenFallsWithGravity4) {
  // Built here because the fixture's eggs are attached before the spy exists; this one gets a
  // platform whose delayed calls go through it.
  GameObject& egg = f.object("egg", &root);
  egg.addImage();
  egg.addCollider();
  RigidBody2D& body = egg.addBody();
  body.setGravityScale(0.0f);
  GravityAtRequest spy(f.calls, body);
  Platform platform{f.scenes, f.input, f.camera, f.ui, f.system, spy, f.ads};
  henSceneClass().addTo(egg, platform);
  script(egg).onEndDrag();
  // A single entry of 0 proves both that one request was made and that gravity was still off then;
  // 4 comes afterwards.
  EXPECT_EQ(spy.gravity, std::vector<float>{0.0f}) << "requested while the egg still floats";
  EXPECT_EQ(body.gravityScale(), 4.0f);
  EXPECT_EQ(f.events.lines, std::vector<std::string>{"call BoxColliderGetTrue 1"});
}

TEST_F(HenHouseTest, ALetGoEggGetsItsColliderBackOneSecondLater) {
  GameObject& egg = *looseEggs[1];
  // Switched off by hand, so the delayed call has something to turn on.
  egg.collider()->setEnabled(false);
  script(egg).onEndDrag();
  f.calls.advance(0.99f);
  EXPECT_FALSE(egg.collider()->enabled()) << "at 0.99 s";
  f.calls.advance(0.01f);
  EXPECT_TRUE(egg.collider()->enabled()) << "at 1 s";
  // Already on: the call comes all the same and leaves it on.
  script(egg).onEndDrag();
  EXPECT_TRUE(f.calls.has("BoxColliderGetTrue"));
  f.calls.advance(1.0f);
  EXPECT_TRUE(egg.collider()->enabled());
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(HenHouseTest, HensAndTheControlHolderStayWhereTheyAreLetGoAndAskForNothing) {
  for (GameObject* o : {brownHens[3], whiteHens[5], controls}) {
    // The control holder has neither body nor collider; -1 is a filler that is not compared.
    const float gravity = o->body() ? o->body()->gravityScale() : -1.0f;
    f.pointAt(-22.0f, 14.0f);
    script(*o).onDrag();
    script(*o).onEndDrag();
    expectAt(*o, {-22.0f, 14.0f, 0.0f}, "where it was let go");
    if (o->body()) {
      EXPECT_EQ(o->body()->gravityScale(), gravity) << o->name();
    }
    if (o->collider()) {
      EXPECT_TRUE(o->collider()->enabled()) << o->name();
    }
  }
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(HenHouseTest, AHenGoesBackToWhereItStartedNotWhereItWasLetGo) {
  GameObject& hen = *whiteHens[4];
  // Read before the drag: hen5 starts at (-5, -30), so a start recorded again on letting go would
  // send her to (40, 20) instead.
  const glm::vec3 home = hen.position();
  f.pointAt(40.0f, 20.0f);
  script(hen).onDrag();
  script(hen).onEndDrag();
  touch(hen, "line1");
  expectAt(hen, home, "back at its recorded start");
}

}  // namespace
}  // namespace farm::testing
