#pragma once
#include <functional>
#include <set>
#include <unordered_map>
#include <string>

#include "engine/core/scene.h"

namespace farm {

// Plays every enabled animator of a scene on an active object: advances its
// state time and writes the sampled tracks into the targets. A disabled
// animator holds the pose it last wrote. An animator whose object is switched
// off and on again starts over from its starting state.
class AnimationSystem {
 public:
  using Log = std::function<void(const std::string&)>;
  explicit AnimationSystem(Scene& scene, Log log = {});

  void update(float dt);

 private:
  // Writes one animator's current pose (its state at its state time).
  void apply(Animator& animator);
  void writeTrack(GameObject& target, const AnimationTrack& track, float t);
  void warnOnce(const std::string& line);

  Scene& scene_;
  Log log_;
  std::set<std::string> warned_;
  std::unordered_map<const Animator*, bool> wasActive_;
};

}  // namespace farm
