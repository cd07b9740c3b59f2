/*
 * Converts world matrices and collider sizes into the metres and radians that Box2D bodies and
 * fixtures use. A body's pose comes from its object's matrix; a collider's box is first measured
 * in the world, then expressed relative to that pose.
 */
#include "engine/physics/box_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "platform/game_object.h"

namespace farm {

namespace {

// Box2D cannot weigh a box without area; a collapsed object keeps a speck.
constexpr float kMinHalfSize = 0.001f;
constexpr float kTolerance = 1e-4f;

glm::vec2 rotate(glm::vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool close(float a, float b) { return std::abs(a - b) <= kTolerance; }

}  // namespace

bool LocalBox::near(const LocalBox& o) const {
  return close(centre.x, o.centre.x) && close(centre.y, o.centre.y) && close(halfSize.x, o.halfSize.x) &&
         close(halfSize.y, o.halfSize.y) && close(angle, o.angle);
}

BodyPose poseOf(const glm::mat4& world) { return {glm::vec2(world[3]) * kMetresPerUnit, turnAboutZ(world)}; }

LocalBox localBox(glm::vec2 size, glm::vec2 offset, const glm::mat4& colliderWorld, const BodyPose& body) {
  const glm::vec2 xAxis(colliderWorld[0]);
  const glm::vec2 yAxis(colliderWorld[1]);
  const glm::vec2 centre = glm::vec2(colliderWorld * glm::vec4(offset, 0.0f, 1.0f)) * kMetresPerUnit;
  const float boxAngle = turnAboutZ(colliderWorld);
  LocalBox box;
  // Undoes the body's shift first, then its turn: for a body at (1, 0) turned 90 degrees, a world
  // centre of (1, 2) becomes (2, 0).
  box.centre = rotate(centre - body.position, -body.angle);
  // The matrix columns' lengths carry the scale without its sign: size 20 at scale -1.5 gives a
  // half size of 1.5 m.
  box.halfSize = {std::max(glm::length(xAxis) * std::abs(size.x) * 0.5f * kMetresPerUnit, kMinHalfSize),
                  std::max(glm::length(yAxis) * std::abs(size.y) * 0.5f * kMetresPerUnit, kMinHalfSize)};
  box.angle = boxAngle - body.angle;
  return box;
}

}  // namespace farm
