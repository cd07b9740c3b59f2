// Loading a 1,000-object scene file: parse, check every reference, build.
// Target: under 20 ms in a Release build.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/data/scene_loader.h"
#include "platform/ad_service.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {
namespace {

// A script with each shape of reference the generated scene fills: one object, one component and a
// list of objects. Call has an empty body because it only has to exist as the target of the herd
// buttons' clicks.
struct Herd : Script {
  Ref<GameObject> leader;
  Ref<Image> sign;
  RefArray<GameObject> members;
  void Call() {}
};

// One object implements all seven interfaces, so it can fill every slot of the Platform below. Its
// answers are fixed and its actions do nothing, which keeps service work out of the measured load.
struct NoServices : SceneLoading, Input, Camera, UiEvents, System, DelayedCalls, AdService {
  std::string name = "Bench";
  void loadScene(std::string_view) override {}
  const std::string& currentScene() const override { return name; }
  glm::vec2 pointerPosition() const override { return {}; }
  bool backKeyHeld() const override { return false; }
  bool isAndroid() const override { return false; }
  glm::vec3 screenToWorld(const glm::vec3& s) const override { return s; }
  glm::vec3 worldToScreen(const glm::vec3& w) const override { return w; }
  const std::string& pressedControlName() const override { return name; }
  void openStoreLink(StoreLink) override {}
  void quit() override {}
  void request(Script&, std::string_view, float) override {}
  void ShowInterstitial() override {}
  void ShowRewardedVideo() override {}
  void ShowSecondaryInterstitial() override {}
  void ShowInterstitialChain() override {}
};

// 10 pens of 97 animals under one root (1,001 objects with the pens, the
// root and 20 herd objects), the animals from a template, 20 scripts with
// references by path and by unique name.
std::string generateScene() {
  // The herds list no sign of their own, so the path under "defaults" is the one given for that
  // field.
  std::string s = R"({ "physics": { "layers": ["default", "animals"], "ignore": [["animals", "animals"]] },
    "templates": { "animal": { "image": { "picture": "images/cow.png", "size": [80, 80] },
                               "collider": { "size": [70, 70], "layer": "animals" }, "body": { "gravity": 0 } } },
    "defaults": { "Herd": { "sign": "root/pen0/animal0" } },
    "objects": [ { "name": "root", "scale": 0.1041667, "children": [)";
  // Animal names start again at animal0 in each pen, so only a path through the pen tells two of
  // them apart.
  for (int pen = 0; pen < 10; ++pen) {
    s += (pen ? "," : "") + std::string(R"({ "name": "pen)") + std::to_string(pen) + R"(", "children": [)";
    for (int a = 0; a < 97; ++a)
      s += (a ? "," : "") + std::string(R"({ "name": "animal)") + std::to_string(a) +
           R"(", "template": "animal", "position": [)" + std::to_string(a * 10) + ", " + std::to_string(pen * 20) +
           "] }";
    s += "]}";
  }
  // The herds join the pens in root's children array. The pens are already written, so each herd
  // can open with a comma.
  for (int h = 0; h < 20; ++h) {
    // Herd 13 gets "root/pen3/", so each pen serves two herds.
    const std::string pen = "root/pen" + std::to_string(h % 10) + "/";
    s += R"(, { "name": "herd)" + std::to_string(h) + R"(", "button": { "click": "herd)" + std::to_string(h) +
         R"(:Herd.Call" }, "scripts": [ { "class": "Herd", "fields": { "leader": ")" + pen +
         R"(animal0", "members": [)";
    // Members are animal0 to animal9 of that pen; animal0 is the leader as well.
    for (int m = 0; m < 10; ++m) s += (m ? ", \"" : "\"") + pen + "animal" + std::to_string(m) + "\"";
    s += "] } } ] }";
  }
  return s + "]}]}";
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / ("farm_bench_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(root / "data/scenes");
  std::filesystem::create_directories(root / "assets/images");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the loader looks for it.
  std::ofstream(root / "assets/images/cow.png") << "x";
  std::ofstream(root / "data/scenes/Bench.json") << generateScene();

  ScriptRegistry registry;
  // The names registered here must match the keys and the click target written by generateScene.
  registry.add(ScriptClassBuilder<Herd>("Herd")
                   .field("leader", &Herd::leader)
                   .field("sign", &Herd::sign)
                   .field("members", &Herd::members)
                   .method("Call", &Herd::Call)
                   .build());
  NoServices services;
  Platform platform{services, services, services, services, services, services, services};
  SceneLoader loader(root / "data", root / "assets", registry);
  std::size_t objects = 0;
  // The scene is local to the loop body, so each measured iteration includes destroying it as well
  // as loading it.
  for (auto _ : state) {
    auto scene = loader.load("Bench", platform);
    objects = scene->objects().size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["objects"] = static_cast<double>(objects);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace farm
