// One physics step of a busy scene: 200 props piled and jostling in a box,
// with one prop a frame picked up and dropped back on top, as a child would.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using farm::GameObject;

constexpr int kProps = 200;
constexpr float kStep = 1.0f / 60.0f;

GameObject& wall(farm::Scene& scene, const char* name, glm::vec2 at, glm::vec2 size) {
  GameObject& o = scene.create(name);
  o.setPosition({at, 0.0f});
  o.addCollider().size = size;
  return o;
}

std::vector<GameObject*> fillContainer(farm::Scene& scene) {
  wall(scene, "floor", {0, -50}, {110, 10});
  wall(scene, "left", {-55, 0}, {10, 110});
  wall(scene, "right", {55, 0}, {10, 110});
  std::vector<GameObject*> props;
  for (int i = 0; i < kProps; ++i) {
    GameObject& o = scene.create("prop" + std::to_string(i));
    o.setPosition({-45.0f + static_cast<float>(i % 16) * 6.0f, -40.0f + static_cast<float>(i / 16) * 6.0f, 0});
    o.setLocalEulerAngles({0, 0, static_cast<float>(i % 7) * 5.0f});
    o.addCollider().size = {5, 5};
    o.addBody().freezeRotation = i % 2 == 0;
    props.push_back(&o);
  }
  return props;
}

void BM_PhysicsStepBusyContainer(benchmark::State& state) {
  farm::Scene scene("Bench");
  std::vector<GameObject*> props = fillContainer(scene);
  farm::PhysicsWorld physics(scene);
  for (int i = 0; i < 60; ++i) physics.step(kStep);  // let the pile settle into contact
  std::size_t next = 0, contacts = 0;
  for (auto _ : state) {
    GameObject& dropped = *props[next];
    next = (next + 7) % props.size();
    dropped.setPosition({-40.0f + static_cast<float>(next % 80), 45.0f, 0});
    contacts += physics.step(kStep).size();
  }
  state.counters["contact calls/step"] =
      benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
  state.counters["bodies"] = physics.bodyCount();
}
BENCHMARK(BM_PhysicsStepBusyContainer)->Unit(benchmark::kMicrosecond);

}  // namespace
