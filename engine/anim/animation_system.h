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
// off and on again starts over from its starting state, unless a state was
// played on it since it was last seen off: switched on and told to play "2",
// it plays "2".
class AnimationSystem {
 public:
  using Log = std::function<void(const std::string&)>;
  explicit AnimationSystem(Scene& scene, Log log = {});

  void update(float dt);
  // Whether the next update may write a different pose: an enabled animator on an active
  // object plays a state with tracks that loops or has not reached its end.
  bool playing() const;

 private:
  // Writes one animator's current pose (its state at its state time).
  void apply(Animator& animator);
  void writeTrack(GameObject& target, const AnimationTrack& track, float t);
  void warnOnce(const std::string& line);

  Scene& scene_;
  Log log_;
  std::set<std::string> warned_;
  struct Seen {
    bool active = false;
    std::size_t starts = 0;  // Animator::startsSoFar() when last seen
  };
  std::unordered_map<const Animator*, Seen> seen_;
};

}  // namespace farm
