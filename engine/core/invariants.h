#pragma once
// What must hold however the game is played: checked while the random player
// drives it. The checks cost a lookup per handler and a pass over the objects
// per frame, so the game leaves them off unless asked.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace farm {

class DelayedCallQueue;
class DrawList;
class EventSystem;
class Script;

class Invariants {
 public:
  // How far below the bottom of the view a falling body may get before it falls forever.
  static constexpr float kFallMargin = 1000.0f;
  static constexpr int kMaxParticles = 100000;
  static constexpr std::size_t kMaxPendingCalls = 100000;
  static constexpr int kFramesBetweenPlaces = 30;
  // After a drag ends, how long the scene has to come to rest (a dropped egg falls,
  // breaks and goes in under 3 s), and how long a thing must lie still to count as at rest.
  static constexpr int kSettleFrames = 300;
  static constexpr int kStillFrames = 20;

  // From now on only this scene's objects may be run, touched or drawn.
  void sceneLoaded(const Scene& scene);
  // False (and a breach) when the script belongs to no object of the loaded scene.
  bool handlerMayRun(const Script& script, const char* handler);
  // After each pointer event: a drag ends with the finger that made it. `dragged` is
  // what was being dragged before the event, if anything.
  struct PointerState {
    bool wasDown;
    bool wasUp;
    const GameObject* dragged;  // before the event
    const GameObject* pressed;  // the button held before the event
    const Scene& scene;
    const EventSystem& events;
    glm::vec2 screenSize;
  };
  void pointerHandled(const PointerState& state);
  // The back key opens the exit question over everything: the child plays on.
  void backKeyPressed() { settleFramesLeft_ = 0; }
  struct FrameState {
    const Scene& scene;
    const EventSystem& events;
    int particles;
    const DelayedCallQueue& calls;
    float viewBottom;  // world y of the bottom of the view
    const DrawList& drawn;
    double secondsToNextCall;  // infinity when no delayed call waits
  };
  void frameEnded(const FrameState& state);

  // Once a finger lifts and all has come to rest: a drag takes the touch of nothing away
  // (what the child could touch as it began, it can touch again, unless it lies under
  // something the child can drag away), and after a tap a button that shows answers
  // wherever it shows (a popup over all of it is fine, a bar over a fifth of it is not). Looked at
  // from the release until all is seen at rest, the scene has had kSettleFrames, or a
  // new press came.
  bool settling() const { return settleFramesLeft_ > 0; }

  // Every breach found, oldest first (at most a few: the first is what matters).
  const std::vector<std::string>& breaches() const { return breaches_; }

 private:
  struct Rest {
    glm::vec3 at{0.0f};
    int stillFrames = 0;
    bool checked = false;
  };

  void breach(std::string what);
  bool live(const GameObject* object) const { return object == nullptr || live_.count(object) > 0; }
  void checkPlaces(const FrameState& state);
  // After a drag: each draggable thing, once at rest, can be touched again.
  void checkSettling(const FrameState& state);
  void checkTouchable(const FrameState& state, const GameObject& object);
  void checkStillMoving(const FrameState& state);
  void checkButtons(const FrameState& state);

  std::unordered_set<const GameObject*> live_;
  std::vector<std::string> breaches_;
  long long frames_ = 0;
  int settleFramesLeft_ = 0;
  std::string lastDrag_;  // what the finger last let go, for the breach line
  bool buttonsChecked_ = true;
  int sceneStillFrames_ = 0;
  std::unordered_map<const GameObject*, Rest> rest_;
  std::unordered_set<const GameObject*> touchableAtDragStart_;
};

}  // namespace farm
