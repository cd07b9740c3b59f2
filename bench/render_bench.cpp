// Drawing cost with the software renderer: a busy scene at 1920 x 1080, and
// the wait from starting the game to its first drawn frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/offscreen_target.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
const char* const kPictures[] = {"images/twemoji/cow.svg",   "images/twemoji/sheep.svg",  "images/twemoji/chicken.svg",
                                 "images/twemoji/apple.svg", "images/twemoji/carrot.svg", "images/twemoji/fish.svg"};

// A background and 300 turned, tinted, half-transparent props laid out in reference pixels.
std::unique_ptr<Scene> busyScene(int images) {
  auto scene = std::make_unique<Scene>("Busy");
  GameObject& root = scene->create("root");
  root.setLocalScale(glm::vec3(200.0f / 1920.0f));
  Image& background = root.addImage();
  background.picture = "images/bg_title.svg";
  background.size = {1920, 1080};
  for (int i = 0; i < images; ++i) {
    GameObject& o = scene->create("prop" + std::to_string(i), &root);
    o.setLocalPosition({float(i * 97 % 1800) - 900.0f, float(i * 61 % 1000) - 500.0f, 0.0f});
    o.setLocalEulerAngles({0.0f, i % 5 == 0 ? 180.0f : 0.0f, float(i * 13 % 360)});
    Image& image = o.addImage();
    image.picture = kPictures[i % std::size(kPictures)];
    image.size = {120.0f + float(i % 4) * 40.0f, 120.0f + float(i % 4) * 40.0f};
    image.setColor({255, 255, 255, std::uint8_t(i % 3 == 0 ? 160 : 255)});
  }
  return scene;
}

void BM_DrawThreeHundredImages1080p(benchmark::State& state) {
  const auto scene = busyScene(300);
  OffscreenTarget target(1920, 1080, kSource / "assets");
  target.draw(*scene, {});  // pictures rasterised once per scene, as in the game
  for (auto _ : state) target.draw(*scene, {});
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_DrawThreeHundredImages1080p)->Unit(benchmark::kMillisecond);

// From building the game to its first frame drawn: scene data, scripts, pictures.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::filesystem::path data = kSource / "data";
  const std::string first(scenes::kFirst);
  state.SetLabel(first);
  for (auto _ : state) {
    GameSession session({data, kSource / "assets"}, {}, {});
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, {});
    game.start(first);
    game.frame(1.0f / 60.0f);
    OffscreenTarget target(1920, 1080, kSource / "assets");
    target.draw(game.scene(), game.particles().particles());
    benchmark::DoNotOptimize(target.pixel(960, 540));
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
