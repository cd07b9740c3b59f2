#pragma once
#include <glm/vec3.hpp>

#include "platform/script.h"

namespace farm {

// The steps every draggable prop is made of, on the prop's own object.
void RecordStartPosition(const GameObject& self, glm::vec3& startPosition);
// Puts the pivot under the pointer at depth 100 in front of the camera; no
// grab offset is kept, so the prop jumps under the finger at the first move.
void FollowPointer(GameObject& self, const Input& input, const Camera& camera);
void BringToFront(GameObject& self);
void ReturnToStart(GameObject& self, const glm::vec3& startPosition);
// Limits the world x and y to closed ranges; z stays.
void ClampToArea(GameObject& self, float xmin, float xmax, float ymin, float ymax);

constexpr float kPointerDepth = 100.0f;

// The closed box of world x and y a prop is kept in while dragged, so tables can carry it.
struct ClampArea {
  float xmin, xmax, ymin, ymax;
};

// A script whose object the child can drag.
class DraggableScript : public Script {
 protected:
  void FollowPointer() { farm::FollowPointer(gameObject(), input(), camera()); }
  void BringToFront() { farm::BringToFront(gameObject()); }
  void ClampToArea(float xmin, float xmax, float ymin, float ymax) {
    farm::ClampToArea(gameObject(), xmin, xmax, ymin, ymax);
  }
  void ClampToArea(const ClampArea& a) { ClampToArea(a.xmin, a.xmax, a.ymin, a.ymax); }
};

// A draggable prop that remembers where it started and can go back there.
class ReturningScript : public DraggableScript {
 protected:
  void RecordStartPosition() { farm::RecordStartPosition(gameObject(), startPosition); }
  void ReturnToStart() { farm::ReturnToStart(gameObject(), startPosition); }

  glm::vec3 startPosition{0.0f};  // written only by RecordStartPosition
};

}  // namespace farm
