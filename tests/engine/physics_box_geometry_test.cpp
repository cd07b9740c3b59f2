/*
 * Checks how a collider's size and offset, given in its object's local units, become a box in the
 * frame of the body that carries it. Each case builds a parent and a child, takes the pose of the
 * body's object with poseOf() and hands it, with the child's matrix, to localBox(). Ten world
 * units are one metre, and turns go in as degrees and come out as radians.
 */
#include "engine/physics/box_geometry.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/scene.h"

namespace farm {
namespace {

// A collider on `child` of `parent`, seen from a body on `bodyOn`; everything in metres.
struct BoxCase {
  const char* name;
  glm::vec3 parentPosition, parentEuler, parentScale;
  glm::vec3 childPosition, childEuler, childScale;
  // With the body on the parent, the box has to carry the child's place and turn relative to it;
  // with the body on the child, only the offset and the scale count.
  bool bodyOnParent;
  glm::vec2 size, offset;
  LocalBox expected;
};

class PhysicsBoxGeometryTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PhysicsBoxGeometryTest, BoxInItsBodysFrame) {
  const BoxCase& c = GetParam();
  Scene scene("Geometry");
  GameObject& parent = scene.create("parent");
  parent.setLocalPosition(c.parentPosition);
  parent.setLocalEulerAngles(c.parentEuler);
  parent.setLocalScale(c.parentScale);
  GameObject& child = scene.create("child", &parent);
  child.setLocalPosition(c.childPosition);
  child.setLocalEulerAngles(c.childEuler);
  child.setLocalScale(c.childScale);

  const BodyPose body = poseOf((c.bodyOnParent ? parent : child).localToWorld());
  const LocalBox box = localBox(c.size, c.offset, child.localToWorld(), body);
  EXPECT_NEAR(box.centre.x, c.expected.centre.x, 1e-4f);
  EXPECT_NEAR(box.centre.y, c.expected.centre.y, 1e-4f);
  EXPECT_NEAR(box.halfSize.x, c.expected.halfSize.x, 1e-4f);
  EXPECT_NEAR(box.halfSize.y, c.expected.halfSize.y, 1e-4f);
  // Angles a full turn apart describe the same box, so the difference is first brought into -pi to
  // pi: -270 degrees passes for 90.
  EXPECT_NEAR(std::remainder(box.angle - c.expected.angle, 2 * glm::pi<float>()), 0.0f, 1e-4f)
      << "angle " << box.angle << ", expected " << c.expected.angle;
}

constexpr float kHalfPi = glm::half_pi<float>();
constexpr glm::vec3 kZero{0.0f}, kOne{1.0f};

// In the mirrored case the object's x axis points to -x, which the pose reads as a half turn. The
// offset (10, 4) lies at (-10, 4) in the world, or (-1, 0.4) m, and turning that back by half a
// turn gives (1, -0.4). Under the parent turned by 90 degrees the child's box keeps angle 0, since
// that turn belongs to the body. A scale of zero would leave a box of no size, so the half sizes
// stop at 0.001 m.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBoxGeometryTest,
    ::testing::Values(
        // 100 x 40 local units under the scene root's scale: 10.4 x 4.2 world units, 1.04 x 0.42 m.
        BoxCase{"ScaledByItsParent",
                {50, 0, 0},
                kZero,
                glm::vec3(0.1041667f),
                kZero,
                kZero,
                kOne,
                false,
                {100, 40},
                {0, 0},
                {{0, 0}, {0.5208f, 0.2083f}, 0}},
        BoxCase{"OffsetScalesWithTheObject",
                kZero,
                kZero,
                kOne,
                kZero,
                kZero,
                {2, 3, 1},
                false,
                {10, 10},
                {5, 5},
                {{1.0f, 1.5f}, {1.0f, 1.5f}, 0}},
        BoxCase{"OffsetTurnsWithTheBody",
                kZero,
                kZero,
                kOne,
                kZero,
                {0, 0, 90},
                kOne,
                false,
                {10, 20},
                {10, 0},
                {{1.0f, 0}, {0.5f, 1.0f}, 0}},
        BoxCase{"MirroredObjectKeepsItsBoxUpright",
                kZero,
                kZero,
                kOne,
                kZero,
                kZero,
                {-1, 1, 1},
                false,
                {10, 20},
                {10, 4},
                {{1.0f, -0.4f}, {0.5f, 1.0f}, 0}},  // a body turned half round
        BoxCase{"ChildSeenFromItsParentsBody",
                {30, 0, 0},
                {0, 0, 90},
                kOne,
                {10, 0, 0},
                kZero,
                kOne,
                true,
                {10, 20},
                {0, 0},
                {{1.0f, 0}, {0.5f, 1.0f}, 0}},
        BoxCase{"TurnedChildOfABody",
                {30, 0, 0},
                kZero,
                kOne,
                {0, 10, 0},
                {0, 0, 90},
                kOne,
                true,
                {10, 20},
                {0, 0},
                {{0, 1.0f}, {0.5f, 1.0f}, kHalfPi}},
        BoxCase{"CollapsedObjectKeepsASpeck",
                kZero,
                kZero,
                kOne,
                kZero,
                kZero,
                {0, 0, 1},
                false,
                {10, 10},
                {0, 0},
                {{0, 0}, {0.001f, 0.001f}, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The z of 5 plays no part, and 45 degrees come back as pi / 4.
TEST(PhysicsBoxGeometry, PoseIsTheWorldOriginInMetresAndTheTurnAboutZ) {
  GameObject o("o");
  o.setLocalPosition({20, -30, 5});
  o.setLocalEulerAngles({0, 0, 45});
  const BodyPose pose = poseOf(o.localToWorld());
  EXPECT_NEAR(pose.position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(pose.position.y, -3.0f, 1e-5f);
  EXPECT_NEAR(pose.angle, glm::quarter_pi<float>(), 1e-5f);
}

}  // namespace
}  // namespace farm
