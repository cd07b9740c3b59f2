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
  state.counters["contact calls/step"] = benchmark::Counter(static_cast<double>(contacts),
                                                            benchmark::Counter::kAvgIterations);
  state.counters["bodies"] = physics.bodyCount();
}
BENCHMARK(BM_PhysicsStepBusyContainer)->Unit(benchmark::kMicrosecond);

}  // namespace

// The worst a script can make of a scene the loader let through: every body switched
// on over one spot at once. The per-step bounds on solved and reported contacts keep
// it to a cost that a frame can carry.
void BM_PhysicsStepPileSwitchedOnAtOneSpot(benchmark::State& state) {
  farm::Scene scene("Bench");
  std::vector<GameObject*> pile;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = scene.create("prop" + std::to_string(i));
    o.addCollider().size = {10, 10};
    o.addBody().setGravityScale(0.0f);
    o.setActive(false);
    pile.push_back(&o);
  }
  farm::PhysicsWorld physics(scene);
  physics.step(kStep);
  for (GameObject* o : pile) o->setActive(true);
  for (auto _ : state) physics.step(kStep);
  state.counters["bodies"] = physics.bodyCount();
}
BENCHMARK(BM_PhysicsStepPileSwitchedOnAtOneSpot)->Arg(100)->Arg(1000)->Iterations(30)->Unit(benchmark::kMillisecond);
