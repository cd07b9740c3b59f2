/*
 * Steps a ParticleSystem by hand over a scene with one emitter and checks how many particles live,
 * where they are and how opaque. A play() on the emitter waits for the system's next update(),
 * which spends it and spawns particles. Tests therefore change settings, call play() and then
 * update(), with zero seconds where nothing should have moved or aged yet.
 */
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"

namespace farm {
namespace {

class Particles : public ::testing::Test {
 protected:
  Particles() {
    emitterObject.setLocalPosition({10, 20, 0});
    ParticleSettings& s = emitter().settings;
    s.count = 12;
    s.lifetime = 1.0f;
    s.speed = 30.0f;
    s.color = {255, 200, 100, 200};
    s.picture = "images/particle_sparkle.svg";
  }
  ParticleEmitter& emitter() { return *emitterObject.particles(); }
  void step(float seconds, int frames) {
    for (int i = 0; i < frames; ++i) system.update(seconds);
  }

  Scene scene{"S"};
  // Built in a member initialiser, so the emitter exists before the constructor body fills in its
  // settings; it needs the scene declared above it.
  GameObject& emitterObject = [this]() -> GameObject& {
    GameObject& o = scene.create("sparkles");
    o.addParticles();
    return o;
  }();
  ParticleSystem system{scene, 7u};
};

TEST_F(Particles, BurstSpawnsItsCountAtTheEmitter) {
  emitter().play();
  system.update(0.0f);
  ASSERT_EQ(system.liveCount(), 12);
  for (const Particle& p : system.particles()) {
    EXPECT_EQ(p.position, glm::vec3(10, 20, 0));
    EXPECT_EQ(p.picture, "images/particle_sparkle.svg");
    EXPECT_FLOAT_EQ(p.alpha, 200.0f);
  }
  emitter().play();
  emitter().play();
  system.update(0.0f);
  EXPECT_EQ(system.liveCount(), 36) << "two more bursts";
}

TEST_F(Particles, ExpireAfterTheirLifetimeFadingOnTheWay) {
  emitter().play();
  system.update(0.0f);
  step(0.1f, 5);
  ASSERT_EQ(system.liveCount(), 12);
  for (const Particle& p : system.particles()) {
    EXPECT_NEAR(p.alpha, 100.0f, 0.5f) << "half its life gone";
    EXPECT_NEAR(glm::distance(glm::vec2(p.position), glm::vec2(10, 20)), 15.0f, 1e-3f) << "speed 30 for 0.5 s";
  }
  step(0.1f, 6);
  EXPECT_EQ(system.liveCount(), 0);
}

TEST_F(Particles, GravityPullsThemDown) {
  emitter().settings.speed = 0.0f;
  emitter().settings.gravity = 10.0f;
  emitter().play();
  system.update(0.0f);
  step(0.01f, 50);
  for (const Particle& p : system.particles()) EXPECT_LT(p.position.y, 20.0f - 1.0f);
}

TEST_F(Particles, StreamSpreadsTheCountOverItsDuration) {
  emitter().settings.duration = 1.0f;
  emitter().settings.lifetime = 5.0f;
  emitter().play();
  // Two steps of 0.25 s are half the 1 s duration, so 12 * 0.5 = 6 have come; the 5 s lifetime
  // keeps them from expiring before they are counted.
  step(0.25f, 2);
  EXPECT_EQ(system.liveCount(), 6);
  step(0.25f, 4);
  EXPECT_EQ(system.liveCount(), 12) << "the stream ends at its count";
}

TEST_F(Particles, SwitchedOffEmitterPlaysNothing) {
  emitterObject.setActive(false);
  emitter().play();
  system.update(0.1f);
  // The play() made while off is dropped, not kept for when the object comes back on.
  emitterObject.setActive(true);
  system.update(0.1f);
  EXPECT_EQ(system.liveCount(), 0);
}

TEST_F(Particles, SameSeedSameParticles) {
  ParticleSystem twin{scene, 7u};
  emitter().play();
  system.update(0.0f);
  // The first system's update spent the earlier play(), so the twin needs one of its own.
  emitter().play();
  twin.update(0.0f);
  ASSERT_EQ(twin.liveCount(), system.liveCount());
  for (int i = 0; i < system.liveCount(); ++i) EXPECT_EQ(twin.particles()[i].velocity, system.particles()[i].velocity);
}

}  // namespace
}  // namespace farm
