#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace farm {

// Box2D works best with bodies of roughly 0.1 to 10 m; scenes measure a
// 20-unit animal, so one world unit is a decimetre.
inline constexpr float kMetresPerUnit = 0.1f;

// Where a body sits, in physics units: its object's world origin and the
// world rotation about z.
struct BodyPose {
  glm::vec2 position{0.0f};  // metres
  float angle = 0.0f;        // radians
};

// A box fixture in its body's frame, in physics units.
struct LocalBox {
  glm::vec2 centre{0.0f};
  glm::vec2 halfSize{0.0f};
  float angle = 0.0f;
  bool near(const LocalBox& other) const;  // same within a tolerance far below Box2D's slop
};

BodyPose poseOf(const glm::mat4& world);

// The box of a collider (`size`, `offset` in its object's local units) whose
// object has the world matrix `colliderWorld`, seen from a body at `body`.
// Mirrored and scaled objects give the box they cover on screen.
LocalBox localBox(glm::vec2 size, glm::vec2 offset, const glm::mat4& colliderWorld, const BodyPose& body);

}  // namespace farm
