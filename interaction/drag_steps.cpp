/*
 * Stateless steps for dragging a prop: the caller keeps the start position and must record it
 * before any return.
 */
#include "interaction/drag_steps.h"

#include <algorithm>

namespace farm {

void RecordStartPosition(const GameObject& self, glm::vec3& startPosition) { startPosition = self.position(); }

void FollowPointer(GameObject& self, const Input& input, const Camera& camera) {
  const glm::vec2 pointer = input.pointerPosition();
  // This overwrites z as well; ReturnToStart restores all three coordinates.
  self.setPosition(camera.screenToWorld({pointer.x, pointer.y, kPointerDepth}));
}

void BringToFront(GameObject& self) { self.setAsLastSibling(); }

void ReturnToStart(GameObject& self, const glm::vec3& startPosition) { self.setPosition(startPosition); }

// Each minimum must not exceed its maximum, or std::clamp is undefined; within -2 to 2, 3 becomes
// 2.
void ClampToArea(GameObject& self, float xmin, float xmax, float ymin, float ymax) {
  const glm::vec3 p = self.position();
  self.setPosition({std::clamp(p.x, xmin, xmax), std::clamp(p.y, ymin, ymax), p.z});
}

}  // namespace farm
