/*
 * Ages and moves the live particles, drops the expired ones, then turns the emitters' burst
 * requests into new particles, at once or spread over a duration. Spawning comes after the
 * movement step, so a new particle is first seen at age zero at its emitter's position. Pending
 * streams keep raw emitter pointers, so those emitters must outlive them.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace farm {

// Xorshift maps zero to zero, so a zero seed is replaced by 1.
ParticleSystem::ParticleSystem(Scene& scene, std::uint32_t seed) : scene_(scene), state_(seed ? seed : 1u) {}

// xorshift32: cheap, repeatable, and owned by this system alone.
float ParticleSystem::random01() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::update(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    p.position += glm::vec3(p.velocity * dt, 0.0f);
    const float left = std::max(0.0f, 1.0f - p.age / p.lifetime);
    p.alpha = p.fade ? static_cast<float>(p.color.a) * left : static_cast<float>(p.color.a);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  for (const auto& o : scene_.objects()) {
    ParticleEmitter* emitter = o->particles();
    if (!emitter) continue;
    const int bursts = emitter->takeBursts();
    if (!o->activeInHierarchy()) continue;  // a switched-off emitter plays nothing
    for (int i = 0; i < bursts; ++i) {
      if (emitter->settings.duration > 0.0f)
        streams_.push_back({emitter, 0.0f, 0});
      else
        spawn(*emitter, emitter->settings.count);
    }
  }

  for (Stream& s : streams_) {
    const ParticleSettings& settings = s.emitter->settings;
    s.elapsed += dt;
    const float share = std::min(1.0f, s.elapsed / settings.duration);
    // With count 10 and duration 2, an elapsed 0.5 s gives share 0.25 and 2 due; at 1 s 5 are due,
    // so 3 more spawn.
    const int due = static_cast<int>(std::floor(share * static_cast<float>(settings.count)));
    spawn(*s.emitter, due - s.emitted);
    s.emitted = std::max(s.emitted, due);
  }
  std::erase_if(streams_, [](const Stream& s) { return s.emitted >= s.emitter->settings.count; });
}

void ParticleSystem::spawn(ParticleEmitter& emitter, int count) {
  const ParticleSettings& settings = emitter.settings;
  const glm::vec3 at = emitter.gameObject().position();
  for (int i = 0; i < count; ++i) {
    // Centred on the direction: 90 with a spread of 40 gives angles from 70 up to 110 degrees.
    const float angle = glm::radians(settings.direction + (random01() - 0.5f) * settings.spread);
    Particle p;
    p.position = at;
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * settings.speed;
    p.gravity = settings.gravity;
    // Keeps update's division by lifetime away from zero.
    p.lifetime = settings.lifetime > 0.0f ? settings.lifetime : 1e-3f;
    p.size = settings.size;
    p.fade = settings.fade;
    p.color = settings.color;
    p.alpha = settings.color.a;
    p.picture = settings.picture;
    particles_.push_back(std::move(p));
  }
}

}  // namespace farm
