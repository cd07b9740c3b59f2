#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/color32.h"
#include "platform/component.h"

namespace farm {

// Set from scene data: what one burst looks like.
struct ParticleSettings {
  std::string picture;      // path under assets/
  int count = 12;           // particles per burst
  float duration = 0.0f;    // 0: all at once; >0: a stream spread over this time
  float speed = 30.0f;      // world units per second
  float spread = 360.0f;    // degrees around `direction`
  float direction = 90.0f;  // degrees, 0 = +x
  float gravity = 0.0f;     // world units per second squared, downwards
  float lifetime = 1.0f;    // seconds
  float size = 6.0f;        // world units
  bool fade = true;         // alpha falls to 0 over the lifetime
  Color32 color{};
};

// Plays a burst of particles at its object.
class ParticleEmitter : public Component {
 public:
  using Settings = ParticleSettings;
  static constexpr ComponentKind kind{"particles", "particle emitter"};
  using Component::Component;
  void setUp(const Settings& s) { settings = s; }

  void play() {
    ++bursts_;
    ++plays_;
  }

  ParticleSettings settings;

  // Engine side: bursts asked for since the particle system last looked.
  int takeBursts() {
    int n = bursts_;
    bursts_ = 0;
    return n;
  }
  int timesPlayed() const { return plays_; }  // since the scene loaded

 private:
  int bursts_ = 0;
  int plays_ = 0;
};

}  // namespace farm
