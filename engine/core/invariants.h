#pragma once
// What must hold however the game is played: checked while the random player
// drives it. The checks cost a lookup per handler and a pass over the objects
// per frame, so the game leaves them off unless asked.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"

namespace farm {

class EventSystem;
class Script;

class Invariants {
 public:
  // How far below the bottom of the view a falling body may get before it falls forever.
  static constexpr float kFallMargin = 1000.0f;
  static constexpr int kMaxParticles = 100000;
  static constexpr std::size_t kMaxPendingCalls = 100000;
  static constexpr int kFramesBetweenPlaces = 30;

  // From now on only this scene's objects may be run, touched or drawn.
  void sceneLoaded(const Scene& scene);
  // False (and a breach) when the script belongs to no object of the loaded scene.
  bool handlerMayRun(const Script& script, const char* handler);
  // After each pointer event: a drag ends with the finger that made it.
  void pointerHandled(bool wasUp, const EventSystem& events);
  struct FrameState {
    const Scene& scene;
    const EventSystem& events;
    int particles;
    std::size_t pendingCalls;
    float viewBottom;  // world y of the bottom of the view
  };
  void frameEnded(const FrameState& state);

  // Every breach found, oldest first (at most a few: the first is what matters).
  const std::vector<std::string>& breaches() const { return breaches_; }

 private:
  void breach(std::string what);
  bool live(const GameObject* object) const { return object == nullptr || live_.count(object) > 0; }

  std::unordered_set<const GameObject*> live_;
  std::vector<std::string> breaches_;
  long long frames_ = 0;
};

}  // namespace farm
