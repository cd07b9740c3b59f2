// How the cost grows with the size of a scene: a scene file of 100, 1,000 or
// 10,000 objects (pictures in groups of ten; every tenth a prop with a body, a
// collider and a script taking its frame calls) loaded from its file, played a
// frame, and drawn at 1920 x 1080 with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/headless_system.h"
#include "engine/core/game.h"
#include "engine/data/scene_loader.h"
#include "frontend/offscreen_target.h"
#include "frontend/picture_store.h"
#include "frontend/picture_raster.h"
#include "platform/script_class.h"
#include "shell/ad_layer.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kFrame = 1.0f / 60.0f;
const char* const kPictures[] = {"images/twemoji/cow.svg", "images/twemoji/sheep.svg", "images/twemoji/chicken.svg",
                                 "images/twemoji/fish.svg"};

// A prop's script: one frame call each frame, as the activity scripts poll the back key.
struct Ticker : Script {
  int ticks = 0;
  void update() override { ++ticks; }
};

std::string sceneFile(int objects) {
  std::ostringstream s;
  s << R"({ "objects": [ { "name": "root", "scale": 0.1041667, "children": [)";
  for (int g = 0; g * 10 < objects - 1; ++g) {
    s << (g ? "," : "") << R"({ "name": "group)" << g << R"(", "children": [)";
    for (int i = 0; i < 10 && g * 10 + i < objects - 1; ++i) {
      const int n = g * 10 + i;
      s << (i ? "," : "") << R"({ "name": "o)" << n << R"(", "position": [)" << n * 37 % 1800 - 900 << ", "
        << n * 53 % 1000 - 500 << R"(], "image": { "picture": ")" << kPictures[n % 4] << R"(", "size": [60, 60] })";
      if (i == 0)
        s << R"(, "collider": { "size": [50, 50] }, "body": { "type": "kinematic" }, "scripts": [ { "class": "Ticker" } ])";
      s << "}";
    }
    s << "]}";
  }
  s << "]}]}";
  return s.str();
}

// The four pictures as the build prepares them: 60 reference pixels are 60 at 1080.
void preparePictures(const std::filesystem::path& folder) {
  std::map<std::string, std::set<int>> kept;
  for (const char* picture : kPictures) {
    std::string error;
    const SurfaceHandle pixels = rasterisePicture(kSource / "assets", picture, 60, error);
    if (pixels && PictureStore::save(folder, kSource / "assets", picture, 60, pixels.get(), error))
      kept[picture] = {60};
  }
  std::string error;
  PictureStore::writeIndex(folder, kept, error);
}

// A data folder holding the generated scene, and a game playing it.
struct Stage {
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("farm_scaling_" + std::to_string(std::random_device{}()));
  ScriptRegistry registry;
  std::unique_ptr<SceneLoader> loader;
  AdLayer ads;
  HeadlessSystem system;
  std::unique_ptr<Game> game;

  explicit Stage(int objects) {
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes/Scaling.json") << sceneFile(objects);
    registry.add(ScriptClassBuilder<Ticker>("Ticker").build());
    loader = std::make_unique<SceneLoader>(root, kSource / "assets", registry);
    game = std::make_unique<Game>(*loader, ads, system, GameOptions{});
    game->start("Scaling");
    game->frame(kFrame);
  }
  ~Stage() {
    game.reset();
    std::filesystem::remove_all(root);
  }
};

void BM_ScalingLoad(benchmark::State& state) {
  Stage stage(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(stage.loader->load("Scaling", stage.game->platform()));
  state.counters["objects"] = double(stage.game->scene().objects().size());
}
BENCHMARK(BM_ScalingLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScalingFrame(benchmark::State& state) {
  Stage stage(int(state.range(0)));
  for (auto _ : state) stage.game->frame(kFrame);
  state.counters["objects"] = double(stage.game->scene().objects().size());
}
BENCHMARK(BM_ScalingFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScalingDraw(benchmark::State& state) {
  Stage stage(int(state.range(0)));
  preparePictures(stage.root / "pictures");
  const PictureStore prepared(stage.root / "pictures", kSource / "assets");
  OffscreenTarget target(1920, 1080, kSource / "assets", {}, &prepared);
  target.draw(stage.game->scene(), {});  // pictures made once
  for (auto _ : state) target.draw(stage.game->scene(), {});
  state.counters["objects"] = double(stage.game->scene().objects().size());
}
BENCHMARK(BM_ScalingDraw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace farm
