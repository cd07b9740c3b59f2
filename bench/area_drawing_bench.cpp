// The changed areas of the fishing scene's frames, drawn as the window draws them at 1920 x 1080
// on an xRGB8888 target: put straight into its pixels, or all through SDL. "Cold": the caches
// are filled with other memory between frames, as the window's sleep between frames and the
// machine's other work leave them. Only the drawing is timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/renderer.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr std::size_t kEvictedBytes = std::size_t(48) << 20;  // more than the last-level cache

void drawAreas(benchmark::State& state, bool straight, bool cold) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  const PictureStore prepared(std::filesystem::path(FARM_BUILD_DIR) / "pictures", kSource / "assets");
  HeadlessSystem system;
  GameOptions options;
  options.screenSize = {kWidth, kHeight};
  Game game(session.scenes(), session.ads(), system, options, quiet);
  game.start("FishingScene");
  // A window of the offscreen driver: its pixels are xRGB8888, as under X, and the opaque
  // pictures are kept in that format.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
  WindowHandle window(SDL_CreateWindow("areas", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN));
  RendererHandle sdl(window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
  if (!sdl) return state.SkipWithError(SDL_GetError());
  Renderer renderer(sdl.get(), kSource / "assets", quiet, &prepared);
  if (!straight) renderer.putStraightInto(nullptr);
  std::vector<unsigned char> other(cold ? kEvictedBytes : 0);
  // Two seconds in: the fish have their own sizes' textures and swim.
  for (int frame = 0; frame < 120; ++frame) {
    game.frame(1.0f / 60.0f);
    renderer.textures().finishPending();
    renderer.plan(game.scene(), game.drawList(), game.particles().particles(), {kWidth, kHeight});
    renderer.drawPlanned(renderer.changes());
  }
  SDL_RenderFlush(sdl.get());
  std::size_t areas = 0, frames = 0, whole = 0;
  const std::size_t putBefore = renderer.itemsPutStraight();
  for (auto _ : state) {
    state.PauseTiming();
    game.frame(1.0f / 60.0f);
    renderer.textures().finishPending();  // as the window's spare time between frames does
    renderer.plan(game.scene(), game.drawList(), game.particles().particles(), {kWidth, kHeight});
    const auto changed = renderer.changes();
    areas += changed ? changed->size() : 0;
    whole += !changed;
    ++frames;
    if (cold) std::memset(other.data(), int(frames & 0xff), other.size());
    state.ResumeTiming();
    renderer.drawPlanned(changed);
    SDL_RenderFlush(sdl.get());
  }
  const double counted = double(std::max<std::size_t>(frames, 1));
  state.counters["areas"] = double(areas) / counted;
  state.counters["whole"] = double(whole) / counted;
  state.counters["straight"] = double(renderer.itemsPutStraight() - putBefore) / counted;
}

void BM_FishingAreasStraight(benchmark::State& state) { drawAreas(state, true, false); }
void BM_FishingAreasThroughSdl(benchmark::State& state) { drawAreas(state, false, false); }
void BM_FishingAreasStraightCold(benchmark::State& state) { drawAreas(state, true, true); }
void BM_FishingAreasThroughSdlCold(benchmark::State& state) { drawAreas(state, false, true); }
BENCHMARK(BM_FishingAreasStraight)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_FishingAreasThroughSdl)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_FishingAreasStraightCold)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FishingAreasThroughSdlCold)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
