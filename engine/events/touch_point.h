#pragma once
// Where a finger can touch an object: a point on the screen where the event
// system's own hit test finds the object or a part of it (presses travel upward
// from what is hit), not a control or picture drawn above it.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace farm {

class DrawList;
class Game;
class GameObject;

struct TouchSearch {
  std::optional<glm::vec2> point;         // screen pixels where a press reaches the object
  const GameObject* cover = nullptr;      // without a point: what the most central point on the screen hits instead
  std::vector<const GameObject*> covers;  // without a point: all that is hit instead on its pictures, `cover` first
  bool hittable = false;                  // the object or a part of it has a picture the pointer can hit
  bool onScreen = false;                  // some of that picture lies on the screen
};

// Looks first at the middle of each touchable picture of the object and its
// descendants in the list, then outward from it, beyond the picture's edges too (a
// touch area may be larger than its picture). The same scene gives the same answer.
TouchSearch findTouchPoint(const DrawList& drawn, const GameObject& object);
// The same over what the game's scene shows now.
TouchSearch findTouchPoint(const Game& game, const GameObject& object);

// What a press meets over the object's own picture: the hit test at each point of a
// 3 x 3 grid over it (a sixth of it in from each edge) that lies on the screen (null where
// nothing is hit).
std::vector<const GameObject*> hitsOverPicture(const DrawList& drawn, const GameObject& object);

}  // namespace farm
