#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace farm {

// One live particle, as the renderer draws it.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec2 velocity{0.0f};
  float gravity = 0.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float alpha = 255.0f;  // 0..255
  bool fade = true;
  Color32 color{};
  std::string picture;
};

// Spawns the bursts the scene's emitters ask for and moves the particles.
// Its own seeded generator keeps runs repeatable.
class ParticleSystem {
 public:
  explicit ParticleSystem(Scene& scene, std::uint32_t seed = 12345u);

  void update(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  int liveCount() const { return static_cast<int>(particles_.size()); }
  // Nothing alive and no burst still spreading out: the next update changes nothing.
  bool idle() const { return particles_.empty() && streams_.empty(); }

 private:
  // A burst spread over its duration.
  struct Stream {
    ParticleEmitter* emitter = nullptr;
    float elapsed = 0.0f;
    int emitted = 0;
  };
  void spawn(ParticleEmitter& emitter, int count);
  float random01();

  Scene& scene_;
  std::uint32_t state_;
  std::vector<Particle> particles_;
  std::vector<Stream> streams_;
};

}  // namespace farm
