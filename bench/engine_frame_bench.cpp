// One whole Game::frame of a busy scene: 1,000 objects, 200 of them props with
// bodies raining onto a pile in a box (one picked up and dropped back on top
// every frame), each with a script taking its frame and contact calls.
// Target: under 1 ms in a Release build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/headless_system.h"
#include "engine/core/game.h"
#include "shell/ad_layer.h"
#include "platform/script_class.h"

namespace farm {
namespace {

constexpr int kObjects = 1000;
constexpr int kProps = 200;
constexpr float kFrame = 1.0f / 60.0f;

// Counts its contacts; every kProps frames it is picked up and dropped on top again.
struct Raindrop : Script {
  int age = 0;
  int contacts = 0;
  void update() override {
    if (++age % kProps != 0) return;
    const float x = float((age / kProps * 37 + contacts) % 160) - 80.0f;
    gameObject().setPosition({x, 50.0f, 0.0f});
  }
  void onContact(GameObject&) override { ++contacts; }
};

const ScriptClass& raindropClass() {
  static const ScriptClass cls = ScriptClassBuilder<Raindrop>("Raindrop").build();
  return cls;
}

GameObject& box(Scene& scene, GameObject& root, std::string name, glm::vec2 at, glm::vec2 size) {
  GameObject& o = scene.create(std::move(name), &root);
  o.setLocalPosition({at, 0.0f});
  o.addImage().size = size;
  o.addCollider().size = size;
  return o;
}

// The scene in reference pixels under the usual root scale, as scene data lays it out.
class BusyScene : public SceneProvider {
 public:
  std::unique_ptr<Scene> load(std::string_view name, Platform& platform) override {
    auto scene = std::make_unique<Scene>(std::string(name));
    GameObject& root = scene->create("root");
    root.setLocalScale(glm::vec3(0.1041667f));
    box(*scene, root, "floor", {0, -500}, {1800, 60});
    box(*scene, root, "left", {-930, 0}, {60, 1080});
    box(*scene, root, "right", {930, 0}, {60, 1080});
    for (int i = 0; i < kProps; ++i) {
      GameObject& o = box(*scene, root, "prop" + std::to_string(i),
                          {-800.0f + float(i % 20) * 80.0f, -400.0f + float(i / 20) * 80.0f}, {60, 60});
      o.addBody();
      Script& s = o.addScript(raindropClass().create());
      s.attach(o, raindropClass(), platform);
      static_cast<Raindrop&>(s).age = i;  // staggered: one drop a frame
    }
    // Decoration in groups, as a scene's trees, fences and flowers are.
    for (int g = 0; scene->objects().size() < std::size_t(kObjects); ++g) {
      GameObject& group = scene->create("group" + std::to_string(g), &root);
      for (int c = 0; c < 19 && scene->objects().size() < std::size_t(kObjects); ++c) {
        GameObject& d = scene->create("leaf", &group);
        d.setLocalPosition({float(c * 90 - 900), float(g * 20 - 500), 0.0f});
        d.addImage().raycastTarget = false;
      }
    }
    return scene;
  }
};

void BM_GameFrameBusyScene(benchmark::State& state) {
  BusyScene scenes;
  AdLayer ads;  // no sources: requests are only recorded
  HeadlessSystem system;
  Game game(scenes, ads, system, GameOptions{});
  game.start("Busy");
  for (int i = 0; i < 240; ++i) game.frame(kFrame);  // the pile forms and the rain begins
  long contactsBefore = 0;
  for (const auto& o : game.scene().objects())
    if (auto* d = o->script<Raindrop>()) contactsBefore += d->contacts;
  for (auto _ : state) game.frame(kFrame);
  long contacts = -contactsBefore;
  for (const auto& o : game.scene().objects())
    if (auto* d = o->script<Raindrop>()) contacts += d->contacts;
  state.counters["objects"] = double(game.scene().objects().size());
  state.counters["contacts/frame"] = benchmark::Counter(double(contacts) / double(state.iterations()));
}
BENCHMARK(BM_GameFrameBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm
