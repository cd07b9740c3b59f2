#include "frontend/window_app.h"

#include <algorithm>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/anim/particle_system.h"
#include "engine/events/event_system.h"
#include "frontend/advert_card.h"
#include "frontend/audio_mixer.h"
#include "frontend/input_mapper.h"
#include "frontend/renderer.h"
#include "frontend/sdl_handles.h"

namespace farm {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a stall must not fire a burst of physics steps
constexpr float kCountedFrameSeconds = 1.0f / 60.0f;
// What a frame may spend after it shows making the scene's hidden pictures ready.
constexpr double kPreloadSecondsPerFrame = 0.004;
// Every button answers a press with a soft tap, whatever the scene plays.
constexpr const char* kTapSound = "sounds/tap.wav";
constexpr float kTapVolume = 0.6f;

// SDL_Init and SDL_Quit as a pair.
struct SdlVideo {
  SdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoDisplayError(SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

WindowHandle openWindow(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowHandle window(SDL_CreateWindow("Farm Play", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags));
  if (!window) throw NoDisplayError(SDL_GetError());
  return window;
}

RendererHandle openRenderer(SDL_Window* window, RendererChoice choice) {
  RendererHandle renderer;
  if (resolve(choice) == RendererChoice::Gpu)
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) throw NoDisplayError(SDL_GetError());
  return renderer;
}

// The loop waits out the rest of each 1/60 s instead of drawing as fast as it can
// and burning the battery: the software renderer claims vsync but never waits,
// and where vsync is real the wait is already over.
void paceFrame(Uint64& frameStart, double ticksPerSecond) {
  const auto period = Uint64(ticksPerSecond / 60.0);
  const Uint64 elapsed = SDL_GetPerformanceCounter() - frameStart;
  if (elapsed < period) SDL_Delay(Uint32(double(period - elapsed) * 1000.0 / ticksPerSecond));
  frameStart = SDL_GetPerformanceCounter();
}

glm::vec2 outputSize(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {float(std::max(w, 1)), float(std::max(h, 1))};
}

glm::vec2 windowSize(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {float(std::max(w, 1)), float(std::max(h, 1))};
}

bool savePixels(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  const glm::vec2 size = outputSize(renderer);
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface ||
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0 ||
      IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    error = "could not save '" + path + "': " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace

int runWindow(Game& game, const WindowOptions& options, std::function<bool()> quitRequested) {
  InputMapper::disableSyntheticEvents();
  // The software renderer draws into the window's own framebuffer, never through a GL texture.
  if (resolve(options.renderer) == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SdlVideo video;
  const WindowHandle window = openWindow(options);
  const RendererHandle sdl = openRenderer(window.get(), options.renderer);
  const LogSink log = orStandardError(options.log);

  const PictureStore prepared(options.picturesDir, options.assetsDir);
  Renderer renderer(sdl.get(), options.assetsDir, log, &prepared);
  // Sound comes up right after the first frame shows: opening the device and
  // reading the music would otherwise hold the first picture back.
  std::optional<AudioMixer> mixer;
  InputMapper input;
  game.setScreenSize(outputSize(sdl.get()));

  int status = 0;
  int frames = 0;
  int presented = 0;
  const GameObject* lastPressed = nullptr;  // compared only, never followed: it may be of the last scene
  const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 frameStart = last;
  for (bool running = true; running && !(quitRequested && quitRequested());) {
    const bool cardUp = options.advertCard && options.advertCard->showing();
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        game.setScreenSize(outputSize(sdl.get()));
      running = input.handle(event, game, windowSize(window.get()), cardUp) && running;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A counted run (--frames) steps 1/60 s, so its screenshot shows the same moment on any machine.
    const float dt = options.frames > 0 ? kCountedFrameSeconds
                                        : std::min(float(double(now - last) / ticksPerSecond), kMaxFrameSeconds);
    last = now;

    game.frame(dt);
    if (options.advertCard) options.advertCard->update(dt);
    const GameObject* pressed = game.events().pressedButton();
    if (pressed && pressed != lastPressed && mixer) mixer->playClip(kTapSound, kTapVolume);
    lastPressed = pressed;
    const std::optional<std::string> noCard;
    renderer.draw(game.scene(), game.particles().particles(), outputSize(sdl.get()),
                  options.advertCard ? options.advertCard->caption() : noCard, pressed);

    if (options.frames > 0 && ++frames >= options.frames) {
      std::string error;
      if (!options.screenshotPath.empty() && !savePixels(sdl.get(), options.screenshotPath, error)) {
        log(error);
        status = 1;
      }
      running = false;
    }
    SDL_RenderPresent(sdl.get());
    if (++presented == 1 && mixer.emplace(options.assetsDir, log).open()) game.setAudioOutput(&*mixer);
    if (options.afterPresent && !options.afterPresent(presented)) running = false;
    renderer.preloadHidden(kPreloadSecondsPerFrame);
    // A counted run is a test or a screenshot: it goes as fast as it can.
    if (options.frames == 0) paceFrame(frameStart, ticksPerSecond);
  }
  game.setAudioOutput(nullptr);
  return status;
}

}  // namespace farm
