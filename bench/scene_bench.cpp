// The game's own nine scenes, each on its own: loading its file and building it
// (as a scene change in play does), one whole frame of scripts, physics and
// animation at rest, and drawing it at 1920 x 1080 with the software renderer
// once its pictures are ready.
// Targets (Release): a load under 10 ms, a frame under 0.5 ms, a drawing under 4 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/offscreen_target.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kFrame = 1.0f / 60.0f;

struct Playing {
  GameSession session{{kSource / "data", kSource / "assets"}, {}, {}};
  HeadlessSystem system;
  Game game{session.scenes(), session.ads(), system, GameOptions{}, {}};

  explicit Playing(std::string_view scene) {
    game.start(scene);
    for (int i = 0; i < 120; ++i) game.frame(kFrame);  // start handlers, animations settle
  }
};

void BM_SceneLoad(benchmark::State& state, std::string_view scene) {
  Playing playing(scene);
  Platform& platform = playing.game.platform();
  for (auto _ : state) benchmark::DoNotOptimize(playing.session.scenes().load(scene, platform));
}

void BM_SceneFrame(benchmark::State& state, std::string_view scene) {
  Playing playing(scene);
  for (auto _ : state) playing.game.frame(kFrame);
  state.counters["objects"] = double(playing.game.scene().objects().size());
}

// Pictures as the window build draws them: prepared by the build beside farmplay.
const std::filesystem::path kPictures = FARM_BUILD_DIR "/pictures";

void BM_SceneDraw(benchmark::State& state, std::string_view scene) {
  Playing playing(scene);
  const PictureStore prepared(kPictures, kSource / "assets");
  if (prepared.empty()) state.SkipWithError("no prepared pictures: build the farm_pictures target first");
  OffscreenTarget target(1920, 1080, kSource / "assets", {}, &prepared);
  target.draw(playing.game.scene(), playing.game.particles().particles());  // pictures made once
  for (auto _ : state) target.draw(playing.game.scene(), playing.game.particles().particles());
}

const bool kRegistered = [] {
  for (const std::string_view scene : scenes::kAll) {
    const std::string name(scene);
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + name).c_str(), BM_SceneLoad, scene)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_SceneFrame/" + name).c_str(), BM_SceneFrame, scene)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SceneDraw/" + name).c_str(), BM_SceneDraw, scene)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace farm
