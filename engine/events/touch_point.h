#pragma once
// Where a finger can touch an object: a point on the screen where the event
// system's own hit test finds the object or a part of it (presses travel upward
// from what is hit), not a control or picture drawn above it.
#include <optional>

#include <glm/vec2.hpp>

namespace farm {

class Camera;
class EventSystem;
class Game;
class GameObject;

struct TouchSearch {
  std::optional<glm::vec2> point;    // screen pixels where a press reaches the object
  const GameObject* cover = nullptr;  // without a point: what the most central point on the screen hits instead
  bool hittable = false;              // the object or a part of it has a picture the pointer can hit
  bool onScreen = false;              // some of that picture lies on the screen
};

// Looks first at the middle of each hittable picture of the object and its
// descendants, then outward from it, beyond the picture's edges too (a touch
// area may be larger than its picture). The same scene gives the same answer.
TouchSearch findTouchPoint(const EventSystem& events, const Camera& camera, glm::vec2 screenSize,
                           const GameObject& object);
TouchSearch findTouchPoint(Game& game, const GameObject& object);

}  // namespace farm
