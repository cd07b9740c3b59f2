/*
 * Builds small scenes in code, steps a PhysicsWorld over them and checks the contact calls it
 * returns and the positions it writes back to the objects. A test places its objects with box()
 * and body(), and the first step() builds the world, so scene-wide settings such as gravity and
 * layers are set before that. Later changes to an object, such as a new position, scale, parent or
 * switch, show their effect in the next step. Contact tests often take one step with the boxes
 * apart and then move one into overlap, so that the contact begins at a known step.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace farm {
namespace {

using Calls = std::vector<std::string>;
const Calls kNone;

// Box2D decides which party of a pair comes first.
Calls sorted(Calls calls) {
  std::sort(calls.begin(), calls.end());
  return calls;
}

// A scene built in code and stepped at the game's fixed rate; contact calls
// come back as "self>other" by object name.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  // Makes a collider without a rigid body, which stands still until body() adds one. The place is
  // set in world units after the parent is known, so a moved or scaled parent does not shift it,
  // while the size is in local units and does scale.
  GameObject& box(const std::string& name, glm::vec2 at, glm::vec2 size = {10.0f, 10.0f},
                  GameObject* parent = nullptr) {
    GameObject& o = scene.create(name, parent);
    o.setPosition({at, 0.0f});
    o.addCollider().size = size;
    return o;
  }
  // With the gravity scale at 0 a body hangs where the test puts it, so contact tests see no fall;
  // tests of falling pass a scale of their own.
  RigidBody2D& body(GameObject& o, BodyType type = BodyType::Dynamic, float gravityScale = 0.0f) {
    RigidBody2D& rb = o.addBody();
    rb.type = type;
    rb.setGravityScale(gravityScale);
    return rb;
  }
  void restart() {
    // The world goes first, as it was built on the scene about to be replaced. References from an
    // earlier box() must not be used after this.
    world.reset();
    scene = Scene("Physics");
  }
  PhysicsWorld& physics() {
    // Made at first use, once the test has filled the scene; later calls return the same world, so
    // contacts carry over from one step() to the next.
    if (!world) world = std::make_unique<PhysicsWorld>(scene);
    return *world;
  }
  // Every contact call of `frames` steps, in order.
  Calls step(int frames = 1) {
    Calls calls;
    for (int i = 0; i < frames; ++i)
      for (const auto& d : physics().step(kStep)) calls.push_back(d.self->name() + ">" + d.other->name());
    return calls;
  }

  Scene scene{"Physics"};
  // Declared after the scene, so it is destroyed before it.
  std::unique_ptr<PhysicsWorld> world;
};

TEST_F(PhysicsWorldTest, CountsOneBodyPerObjectWithColliderOrRigidBody) {
  box("collider only", {0, 0});
  body(scene.create("body only"));
  body(box("both", {50, 0}));
  scene.create("plain");
  EXPECT_EQ(physics().bodyCount(), 3);
}

TEST_F(PhysicsWorldTest, TeleportIntoOverlapBeginsOneContactPerTouch) {
  GameObject& prop = box("prop", {-60, 0});
  body(prop);
  box("target", {40, 0});
  EXPECT_EQ(step(120), kNone) << "apart, and long enough idle for a body to fall asleep";

  prop.setPosition({40, 2, 0});
  EXPECT_EQ(sorted(step()), sorted({"prop>target", "target>prop"}));
  EXPECT_EQ(step(30), kNone) << "still touching: no second begin";

  prop.setPosition({-60, 0, 0});
  // Parting makes no call; it only clears the way for the touch at 38 to begin anew.
  EXPECT_EQ(step(5), kNone);
  prop.setPosition({38, -1, 0});
  EXPECT_EQ(sorted(step()), sorted({"prop>target", "target>prop"})) << "touching again begins again";
}

TEST_F(PhysicsWorldTest, DraggedAcrossFramesBeginsWhenItReachesTheTarget) {
  GameObject& prop = box("prop", {-60, 0});
  body(prop);
  box("target", {0, 0});
  Calls calls;
  for (float x = -60.0f; x <= 0.0f; x += 5.0f) {
    // A z of 100 must not keep the flat boxes from touching.
    prop.setPosition({x, 0, 100});
    for (auto& c : step()) calls.push_back(c + "@" + std::to_string(static_cast<int>(x)));
  }
  EXPECT_EQ(sorted(calls), sorted({"prop>target@-10", "target>prop@-10"}))
      << "boxes of 10 touch once the centres are 10 apart";
}

TEST_F(PhysicsWorldTest, SensorsReportNoContacts) {
  for (const bool propIsSensor : {true, false}) {
    SCOPED_TRACE(propIsSensor ? "prop is the sensor" : "target is the sensor");
    restart();
    GameObject& prop = box("prop", {-60, 0});
    body(prop);
    GameObject& target = box("target", {0, 0});
    (propIsSensor ? prop : target).collider()->sensor = true;
    // A step apart first, so that the overlap comes from a move in a running world, just as in the
    // tests where solid boxes do report.
    step();
    prop.setPosition({0, 0, 0});
    EXPECT_EQ(step(10), kNone);
  }
}

// Switching off either party, or an ancestor, ends its contacts at once; switching
// it on while still overlapping begins a new contact.
struct SwitchCase {
  const char* name;
  std::function<void(GameObject& prop, GameObject& target, bool on)> set;
};

class PhysicsSwitchTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PhysicsSwitchTest, OffMakesNoContactAndOnWhileOverlappingBeginsOne) {
  GameObject& holder = scene.create("holder");
  GameObject& prop = box("prop", {-60, 0}, {10, 10}, &holder);
  body(prop);
  GameObject& target = box("target", {0, 0});
  step();

  prop.setPosition({0, 0, 0});
  EXPECT_EQ(sorted(step()), sorted({"prop>target", "target>prop"}));

  GetParam().set(prop, target, false);
  EXPECT_EQ(step(10), kNone) << "switched off while overlapping";
  // While solid, the boxes push each other apart, so the prop is put at 3, well inside the 10 at
  // which they touch. Switching on then surely finds an overlap.
  prop.setPosition({3, 0, 0});
  EXPECT_EQ(step(10), kNone) << "moved while switched off";

  GetParam().set(prop, target, true);
  EXPECT_EQ(sorted(step()), sorted({"prop>target", "target>prop"}));
  EXPECT_EQ(step(10), kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSwitchTest,
    ::testing::Values(
        SwitchCase{"TargetCollider", [](GameObject&, GameObject& t, bool on) { t.collider()->setEnabled(on); }},
        SwitchCase{"PropCollider", [](GameObject& p, GameObject&, bool on) { p.collider()->setEnabled(on); }},
        SwitchCase{"TargetObject", [](GameObject&, GameObject& t, bool on) { t.setActive(on); }},
        SwitchCase{"PropObject", [](GameObject& p, GameObject&, bool on) { p.setActive(on); }},
        SwitchCase{"PropParent", [](GameObject& p, GameObject&, bool on) { p.parent()->setActive(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Box2D makes contacts only where at least one body is dynamic.
struct PairCase {
  const char* name;
  std::optional<BodyType> prop;  // none: a collider without a rigid body
  std::optional<BodyType> target;
  bool contact;
};

class PhysicsPairTest : public PhysicsWorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PhysicsPairTest, ContactNeedsADynamicBody) {
  GameObject& prop = box("prop", {-60, 0});
  GameObject& target = box("target", {0, 0});
  // Without a type the object keeps its bare collider, which counts as not dynamic.
  if (GetParam().prop) body(prop, *GetParam().prop);
  if (GetParam().target) body(target, *GetParam().target);
  step();
  prop.setPosition({0, 0, 0});
  const auto calls = step(3);
  if (GetParam().contact)
    EXPECT_EQ(sorted(calls), sorted({"prop>target", "target>prop"}));
  else
    EXPECT_EQ(calls, kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsPairTest,
    ::testing::Values(PairCase{"TwoPlainColliders", std::nullopt, std::nullopt, false},
                      PairCase{"StaticAndPlain", BodyType::Static, std::nullopt, false},
                      PairCase{"KinematicAndPlain", BodyType::Kinematic, std::nullopt, false},
                      PairCase{"KinematicAndKinematic", BodyType::Kinematic, BodyType::Kinematic, false},
                      PairCase{"DynamicAndPlain", BodyType::Dynamic, std::nullopt, true},
                      PairCase{"PlainAndDynamic", std::nullopt, BodyType::Dynamic, true},
                      PairCase{"DynamicAndKinematic", BodyType::Dynamic, BodyType::Kinematic, true},
                      PairCase{"DynamicAndDynamic", BodyType::Dynamic, BodyType::Dynamic, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ChildColliderReportsTheAncestorCarryingTheBody) {
  GameObject& cow = scene.create("cow");
  body(cow);
  GameObject& legs = scene.create("legs", &cow);
  GameObject& hoof = box("hoof", {-60, 0}, {10, 10}, &legs);
  box("point", {0, 0});
  step();

  cow.setPosition({60, 0, 0});  // carries the hoof to x = 0
  // The side whose body sits on an ancestor gets two calls, one for the collider's object and one
  // for the body's. The point is told only of the cow, so there is no point>hoof.
  EXPECT_EQ(sorted(step()), sorted({"hoof>point", "cow>point", "point>cow"}));
  EXPECT_EQ(&PhysicsWorld::reportedObject(*hoof.collider()), &cow);
  EXPECT_EQ(step(10), kNone);
}

TEST_F(PhysicsWorldTest, ChildColliderFallsWithItsBody) {
  GameObject& egg = scene.create("egg");
  body(egg, BodyType::Dynamic, 1.0f);
  box("shell", {0, 20}, {10, 10}, &egg);
  box("floor", {0, -30}, {200, 10});
  // The floor's top is at -30 + 5 = -25 and the shell is 5 from middle to edge, so it rests at
  // -20. The egg, 20 below it, ends near -40: having no collider of its own, it is not stopped by
  // the floor.
  const Calls calls = step(120);
  EXPECT_EQ(sorted(calls), sorted({"shell>floor", "egg>floor", "floor>egg"}));
  EXPECT_NEAR(egg.position().y + 20.0f, -20.0f, 0.5f) << "the shell rests on the floor's top (y -25)";
}

TEST_F(PhysicsWorldTest, ColliderJoinsTheBodyOfItsNewParent) {
  GameObject& grass = box("grass", {0, 0});
  box("face", {4, 0});
  GameObject& hand = scene.create("hand");
  hand.setPosition({-100, 50, 0});
  body(hand);
  EXPECT_EQ(step(3), kNone) << "two plain colliders make no contact";

  // The grass must keep its world place when it joins the hand, which is far off at (-100, 50);
  // only then does it still overlap the face. Its collider now belongs to the hand's dynamic body,
  // so the pair can make contact.
  grass.setParent(&hand);
  EXPECT_EQ(sorted(step()), sorted({"grass>face", "hand>face", "face>hand"}));
}

TEST_F(PhysicsWorldTest, GrowingScaleGrowsTheBox) {
  GameObject& root = scene.create("root");
  root.setLocalScale(glm::vec3(0.1041667f));
  GameObject& animal = box("cow1", {0, 0}, {400, 300}, &root);  // 41.7 x 31.3 world units at scale 1
  body(animal);
  animal.setLocalScale(glm::vec3(0.40756f));  // 17 units wide
  box("point", {18, 0}, {96, 96}, &root);     // its left edge at 13
  EXPECT_EQ(step(5), kNone);

  // Half the width goes from about 8.5 to 20.8 units, past the point's edge at 13.
  animal.setLocalScale(glm::vec3(1.0f));
  EXPECT_EQ(sorted(step()), sorted({"cow1>point", "point>cow1"}));
  EXPECT_EQ(step(5), kNone) << "shrinking or growing again is no new touch";
  animal.setLocalScale(glm::vec3(0.9f));
  EXPECT_EQ(step(5), kNone);
}

TEST_F(PhysicsWorldTest, MirroredObjectCoversItsMirroredOffset) {
  GameObject& animal = box("cow", {0, 0}, {10, 10});
  animal.collider()->offset = {20, 0};
  body(animal);
  box("left", {-20, 0}, {4, 4});
  // Taken with the box still at x = 20; the mirroring scale then puts it at -20, on top of the
  // left box.
  step();
  animal.setLocalScale({-1, 1, 1});
  EXPECT_EQ(sorted(step()), sorted({"cow>left", "left>cow"}));
}

TEST_F(PhysicsWorldTest, TeleportedBodyKeepsNoVelocity) {
  GameObject& egg = box("egg", {0, 40});
  RigidBody2D& rb = body(egg, BodyType::Dynamic, 1.0f);
  step(30);
  ASSERT_LT(egg.position().y, 35.0f) << "it fell first, so it had speed to lose";

  rb.setGravityScale(0.0f);  // picked up
  // The move must also drop the speed of the fall: without gravity, any left over would carry the
  // egg off during the 60 steps that follow.
  egg.setPosition({10, 20, 0});
  step(60);
  EXPECT_EQ(egg.position(), glm::vec3(10, 20, 0));
}

TEST_F(PhysicsWorldTest, GravityScaleMultipliesTheFall) {
  scene.physics.gravity = {0.0f, -98.1f};
  GameObject& slow = box("slow", {-50, 0});
  GameObject& fast = box("fast", {50, 0});
  body(slow, BodyType::Dynamic, 1.0f);
  body(fast, BodyType::Dynamic, 4.0f);
  step(30);  // half a second: 0.5 g t^2 = 12.3 units at scale 1
  EXPECT_NEAR(-slow.position().y, 12.3f, 0.6f);
  EXPECT_NEAR(-fast.position().y, 4.0f * -slow.position().y, 0.5f);
  EXPECT_EQ(slow.position().x, -50.0f);
}

TEST_F(PhysicsWorldTest, FallingBodyWritesBackWorldPositionKeepingZ) {
  GameObject& root = scene.create("root");
  root.setLocalScale(glm::vec3(0.1f));
  root.setLocalPosition({5, 0, 7});
  GameObject& prop = box("prop", {0, 0}, {10, 10}, &root);
  // Under the root this is the local place (150, 300, 930); x, for one, is (20 - 5) / 0.1. What a
  // step finds has to be turned back into such local values with the world z kept, though Box2D
  // knows only x and y.
  prop.setPosition({20, 30, 100});
  body(prop, BodyType::Dynamic, 1.0f);
  box("floor", {20, -10}, {100, 10});
  step(120);
  EXPECT_NEAR(prop.position().x, 20.0f, 1e-3f);
  EXPECT_NEAR(prop.position().y, -10.0f + 5.0f + 0.5f, 0.3f) << "at rest on the floor";
  EXPECT_NEAR(prop.position().z, 100.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, FrozenXStaysPutOnASlope) {
  for (const bool freeze : {true, false}) {
    SCOPED_TRACE(freeze ? "frozen" : "free");
    restart();
    GameObject& prop = box("prop", {0, 10}, {6, 6});
    body(prop, BodyType::Dynamic, 1.0f).setFreezePositionX(freeze);
    // Turned 30 degrees anticlockwise, the slope rises to the right, so a free prop slides towards
    // negative x.
    box("slope", {0, -10}, {100, 4}).setLocalEulerAngles({0, 0, 30});
    step(120);
    EXPECT_LT(prop.position().y, 0.0f) << "it reached the slope";
    if (freeze)
      EXPECT_EQ(prop.position().x, 0.0f);
    else
      EXPECT_LT(prop.position().x, -2.0f) << "it slides down a 30 degree slope";
  }
}

// Constraints set as a whole replace the others, and a body set mid-fall keeps them from the next step.
TEST_F(PhysicsWorldTest, ConstraintsSetDuringPlayReplaceTheOldOnesAtTheNextStep) {
  GameObject& prop = box("prop", {0, 10}, {6, 6});
  RigidBody2D& rb = body(prop, BodyType::Dynamic, 1.0f);
  box("slope", {0, -10}, {100, 4}).setLocalEulerAngles({0, 0, 30});
  step(60);
  ASSERT_LT(prop.position().x, -0.5f) << "it slides while free";
  rb.setConstraints({.freezePositionX = true});
  // The freezeRotation not named in the call is false in the new set; it is not taken over from
  // the earlier state.
  EXPECT_EQ(rb.constraints(), (BodyConstraints{.freezePositionX = true, .freezeRotation = false}));
  const float x = prop.position().x;
  // The x above was read after the call and before any step, so even the first step may not move
  // the prop sideways.
  step(60);
  EXPECT_EQ(prop.position().x, x);
}

// Held on both axes it is a shelf for what falls on it, until its constraints are replaced.
TEST_F(PhysicsWorldTest, ABodyFrozenOnBothAxesHoldsWhatLandsOnItUntilFreed) {
  GameObject& shelf = box("shelf", {0, 0}, {10, 4});
  RigidBody2D& held = body(shelf, BodyType::Dynamic, 2.0f);
  held.setConstraints({.freezePositionX = true, .freezePositionY = true, .freezeRotation = true});
  GameObject& load = box("load", {1, 10}, {4, 4});
  body(load, BodyType::Dynamic, 2.0f);
  // Both bodies are dynamic and pulled down at scale 2. The load comes to rest half of each height
  // above the shelf's middle, 2 + 2 = 4.
  step(90);
  EXPECT_EQ(shelf.position(), glm::vec3(0, 0, 0)) << "pushed and pulled, it stays put";
  EXPECT_NEAR(load.position().y, 4.0f, 0.2f) << "resting on the shelf";
  held.setConstraints({.freezePositionX = true});
  step(30);
  EXPECT_LT(shelf.position().y, -5.0f) << "freed, it falls";
  EXPECT_EQ(shelf.position().x, 0.0f);
}

TEST_F(PhysicsWorldTest, FreeRotationTurnsTheObject) {
  GameObject& prop = box("prop", {0, 10}, {6, 6});
  body(prop, BodyType::Dynamic, 1.0f).freezeRotation = false;
  prop.collider()->offset = {2, 0};  // its middle hangs past the ledge's edge at x = 0: it tips over
  box("ledge", {-20, -10}, {40, 4});
  step(40);  // lands after about 30 steps, then tips clockwise
  EXPECT_LT(prop.worldRotationZ(), -5.0f);
  EXPECT_GT(prop.position().x, 0.5f) << "it turns about the ledge's edge, so its origin moves out";
}

TEST_F(PhysicsWorldTest, SolidBodiesPushEachOther) {
  GameObject& pusher = box("pusher", {-30, 0});
  body(pusher);
  GameObject& pushed = box("pushed", {0, 0});
  body(pushed);
  step();
  // The centres are 4 apart and the boxes touch at 10, an overlap of 6. The check below asks for
  // 9.5, since Box2D lets resting boxes keep a slight overlap.
  pusher.setPosition({-4, 0, 0});
  EXPECT_EQ(sorted(step()), sorted({"pusher>pushed", "pushed>pusher"}));
  step(30);
  EXPECT_GT(pushed.position().x - pusher.position().x, 9.5f) << "they no longer overlap";
}

// Layers named in scene data: ignored pairs neither collide nor report contacts.
TEST_F(PhysicsWorldTest, IgnoredLayersPassThroughWithoutContact) {
  scene.physics.layers.names = {"default", "props", "floor"};
  // A pair of indexes into the names: 1 is props and 2 is floor. Props and default are not listed
  // as a pair, so the ground still stops the prop.
  scene.physics.layers.ignored = {{1, 2}};
  GameObject& prop = box("prop", {0, 10});
  prop.collider()->layer = 1;
  body(prop, BodyType::Dynamic, 1.0f);
  box("floor", {0, 0}, {100, 4}).collider()->layer = 2;
  box("ground", {0, -40}, {100, 4});  // default layer
  EXPECT_EQ(sorted(step(120)), sorted({"prop>ground", "ground>prop"}));
  EXPECT_NEAR(prop.position().y, -40.0f + 2.0f + 5.0f, 0.3f) << "fell through the floor onto the ground";
}

TEST_F(PhysicsWorldTest, InactiveBodyStaysWhereItIs) {
  GameObject& prop = box("prop", {0, 0});
  body(prop, BodyType::Dynamic, 1.0f);
  // Off before the first step, so the world starts with this body switched off and must still let
  // it fall once it is on.
  prop.setActive(false);
  step(30);
  EXPECT_EQ(prop.position(), glm::vec3(0, 0, 0));
  prop.setActive(true);
  step(30);
  EXPECT_LT(prop.position().y, -5.0f);
}

}  // namespace
}  // namespace farm

namespace farm {
namespace {

// A drop target that must not shove the prop that touched it off again.
TEST_F(PhysicsWorldTest, ANonPushingColliderReportsItsContactButShovesNobody) {
  struct Case {
    bool pushes;
    bool expectMoved;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    restart();
    GameObject& prop = box("prop", {-60, 0});
    body(prop);
    box("target", {40, 0}).collider()->pushes = c.pushes;
    step();
    // At 2 above the target's middle the overlap is 8 in height and 10 in width, so a push would
    // show as a move well over the 0.01 allowed below.
    prop.setPosition({40, 2, 0});
    EXPECT_EQ(sorted(step()), sorted({"prop>target", "target>prop"})) << "pushes " << c.pushes;
    step(30);
    const bool moved = std::abs(prop.position().x - 40.0f) > 0.01f || std::abs(prop.position().y - 2.0f) > 0.01f;
    EXPECT_EQ(moved, c.expectMoved) << "pushes " << c.pushes << ": prop at " << prop.position().x << ","
                                    << prop.position().y;
  }
}

}  // namespace
}  // namespace farm
