#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace farm {

// Keyframe clips, read from scene data. A track animates one property of the
// animator's object or of a descendant (by path relative to it).
enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Active };

struct Keyframe {
  float time = 0.0f;
  glm::vec3 value{0.0f};  // Alpha uses x (0..255), Active uses x (0 or 1)
};

struct AnimationTrack {
  std::string target;  // "" = the animator's own object
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // sorted by time
};

struct AnimationState {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

struct AnimatorController {
  std::string startState;
  std::vector<AnimationState> states;
  const AnimationState* find(const std::string& name) const {
    for (const auto& s : states)
      if (s.name == name) return &s;
    return nullptr;
  }
};

// What scene data sets on an animator.
struct AnimatorSettings {
  bool enabled = true;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
};

// Enabling runs the starting state from its beginning; disabling holds the pose.
class Animator : public Component {
 public:
  using Settings = AnimatorSettings;
  static constexpr ComponentKind kind{"animator", "animator"};
  using Component::Component;
  // Built off until now: scene data switching it on starts its first state.
  void setUp(const Settings& s) {
    controller = s.controller;
    startFromData(s.enabled);
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) {
    if (on && !enabled_) rewind();
    enabled_ = on;
  }
  void play(const std::string& state) { restart(state); }

  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }
  int timesPlayed(const std::string& state) const;            // since the scene loaded
  std::size_t startsSoFar() const { return played_.size(); }  // every state started, rewinds included

  // Set from scene data.
  std::shared_ptr<const AnimatorController> controller;

  // Engine side.
  void advance(float dt) { time_ += dt; }
  void startFromData(bool on) {
    enabled_ = false;
    setEnabled(on);
  }
  void rewind() { restart(controller ? controller->startState : std::string{}); }  // object came back on

 private:
  void restart(const std::string& state) {
    state_ = state;
    time_ = 0.0f;
    played_.push_back(state);
  }
  bool enabled_ = false;
  std::string state_;
  float time_ = 0.0f;
  std::vector<std::string> played_;
};

inline int Animator::timesPlayed(const std::string& state) const {
  int n = 0;
  for (const auto& s : played_) n += (s == state);
  return n;
}

}  // namespace farm
