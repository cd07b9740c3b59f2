#include "frontend/window_app.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/anim/particle_system.h"
#include "engine/events/event_system.h"
#include "frontend/advert_card.h"
#include "frontend/audio_mixer.h"
#include "frontend/input_mapper.h"
#include "frontend/page_clock.h"
#include "frontend/renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_handles.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "frontend/web_page.h"
#endif

namespace farm {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a stall must not fire a burst of physics steps
constexpr float kCountedFrameSeconds = 1.0f / 60.0f;
// What a frame may spend of the main thread, all told, before it leaves the rest of a new
// scene's textures to the next frames: 60 frames a second leave 16 ms, and the game's
// own frame and drawing take about half.
constexpr double kFrameSeconds = 0.007;
// How long a new scene may wait unseen for its pictures before it is drawn anyway.
constexpr int kMostFramesHeld = 30;
// Every button answers a press with a soft tap, whatever the scene plays.
constexpr const char* kTapSound = "sounds/tap.wav";
constexpr float kTapVolume = 0.6f;
// Sound comes up right after the first frame shows: opening the device and reading the music
// would otherwise hold the first picture back. A browser paints only after the animation frame
// that follows the page's load (the second step); there the third step hands the drawing to
// the GPU where the first frames were drawn in software (startsSoftwareThenGpu), and the
// fourth opens the sound.
#ifdef __EMSCRIPTEN__
constexpr int kGpuFrame = 3;
constexpr int kSoundFrame = 4;
#else
constexpr int kGpuFrame = 1;
constexpr int kSoundFrame = 1;
#endif

// With no display to reach, SDL falls back to drawing off screen and the game would run
// unseen until killed: only a driver asked for by name (SDL_VIDEODRIVER, as tests do) may
// be one that shows nothing. Empty when the driver shows a window.
std::string unseenDriver() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment's SDL_VIDEODRIVER too
  if (asked && *asked) return {};
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* unseen : {"offscreen", "dummy"})
    if (driver && SDL_strcmp(driver, unseen) == 0) return driver;
  return {};
}

// SDL_Init and SDL_Quit as a pair.
struct SdlVideo {
  SdlVideo() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoDisplayError(SDL_GetError());
    if (const std::string driver = unseenDriver(); !driver.empty()) {
      SDL_Quit();
      throw NoDisplayError("no X11 or Wayland display; SDL found only its " + driver + " driver");
    }
    IMG_Init(IMG_INIT_PNG);
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

WindowHandle openWindow(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas to the screen; WebGL draws at the screen's own pixel density. SDL's
  // software frames have one pixel per CSS pixel, so they keep the canvas at that size.
  if (resolve(options.renderer) == RendererChoice::Gpu) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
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
[[maybe_unused]] void paceFrame(Uint64& frameStart, double ticksPerSecond) {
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
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
    error = "could not save '" + path + "': " + SDL_GetError();
    return false;
  }
  return writePng(surface.get(), path, error);
}

// The window, its drawing, sound and input, one frame per step.
class WindowLoop {
 public:
  WindowLoop(Game& game, const WindowOptions& options, std::function<bool()> quitRequested)
      : game_(game),
        options_(options),
        quitRequested_(std::move(quitRequested)),
        log_(orStandardError(options_.log)),
        window_(openWindow(options_)),
        sdl_(openRenderer(window_.get(), options_.renderer)),
        prepared_(options_.picturesDir, options_.assetsDir),
        renderer_(std::in_place, sdl_.get(), options_.assetsDir, log_, &prepared_),
        ticksPerSecond_(double(SDL_GetPerformanceFrequency())),
        frameStart_(SDL_GetPerformanceCounter()) {
    game_.setScreenSize(outputSize(sdl_.get()));
  }
  ~WindowLoop() { game_.setAudioOutput(nullptr); }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // One frame: input, game.frame(dt), drawing. False once the loop should end.
  bool step();
  int status() const { return status_; }

 private:
  // The software renderer drew the first frames; from now on the GPU's draws, on a fresh canvas.
  void switchToGpu();
  double secondsLeft(Uint64 frameStart) const;
  bool showable(Uint64 frameStart);
  void pace();

  Game& game_;
  const WindowOptions options_;
  // Declared before the SDL parts, so whatever it keeps alive outlasts them.
  const std::function<bool()> quitRequested_;
  const LogSink log_;
  SdlVideo video_;
  const WindowHandle window_;
  RendererHandle sdl_;
  const PictureStore prepared_;
  std::optional<Renderer> renderer_;  // on sdl_, made again when the renderer changes
  std::optional<AudioMixer> mixer_;  // from the kSoundFrame'th frame on
  InputMapper input_;
  int status_ = 0;
  int frames_ = 0;
  int presented_ = 0;
  int held_ = 0;  // frames the scene has not been drawn, its pictures not all made
  const GameObject* lastPressed_ = nullptr;  // compared only, never followed: it may be of the last scene
  const double ticksPerSecond_;
  PageClock clock_;  // stands still while the browser's page is hidden
  [[maybe_unused]] Uint64 frameStart_;  // the browser paces the web build's frames
  bool gpuLater_ = startsSoftwareThenGpu(options_.renderer);
  bool drawAnyway_ = false;  // a fresh canvas shows nothing until a frame is drawn on it
};

void WindowLoop::switchToGpu() {
  gpuLater_ = false;
  renderer_.reset();  // its textures belong to the software renderer
  sdl_.reset();
#ifdef __EMSCRIPTEN__
  farm_web_fresh_canvas();  // a canvas that drew 2D frames never gives a WebGL context
#endif
  sdl_ = openRenderer(window_.get(), RendererChoice::Gpu);
  renderer_.emplace(sdl_.get(), options_.assetsDir, log_, &prepared_);
  game_.setScreenSize(outputSize(sdl_.get()));
  drawAnyway_ = true;
}

bool WindowLoop::step() {
  if (quitRequested_ && quitRequested_()) return false;
  // Before this frame draws, which it does at once on the fresh canvas.
  if (gpuLater_ && presented_ + 1 >= kGpuFrame) switchToGpu();
  bool running = true;
  const bool cardUp = options_.advertCard && options_.advertCard->showing();
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      game_.setScreenSize(outputSize(sdl_.get()));
    running = input_.handle(event, game_, windowSize(window_.get()), cardUp) && running;
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  // A counted run (--frames) steps 1/60 s, so its screenshot shows the same moment on any machine.
  const float dt = options_.frames > 0 ? kCountedFrameSeconds
                                       : std::min(float(clock_.lap()), kMaxFrameSeconds);

  // The game stands still while a new scene waits for its pictures: it starts when it shows.
  if (held_ == 0) game_.frame(dt);
  if (!showable(now)) {
    ++held_;
    if (options_.afterHeldFrame) options_.afterHeldFrame();
    pace();
    return running;
  }
  held_ = 0;
  drawAnyway_ = false;
  if (options_.advertCard) options_.advertCard->update(dt);
  const GameObject* pressed = game_.events().pressedButton();
  if (pressed && pressed != lastPressed_ && mixer_) mixer_->playClip(kTapSound, kTapVolume);
  lastPressed_ = pressed;
  const std::optional<std::string> noCard;
  renderer_->draw(game_.scene(), game_.particles().particles(), outputSize(sdl_.get()),
                 options_.advertCard ? options_.advertCard->caption() : noCard, pressed);

  if (options_.frames > 0 && ++frames_ >= options_.frames) {
    std::string error;
    if (!options_.screenshotPath.empty() && !savePixels(sdl_.get(), options_.screenshotPath, error)) {
      log_(error);
      status_ = 1;
    }
    running = false;
  }
  SDL_RenderPresent(sdl_.get());
  if (++presented_ == kSoundFrame && mixer_.emplace(options_.assetsDir, log_).open()) game_.setAudioOutput(&*mixer_);
  if (options_.afterPresent && !options_.afterPresent(presented_)) running = false;
  renderer_->preloadHidden(secondsLeft(now));
  pace();
  return running;
}

double WindowLoop::secondsLeft(Uint64 frameStart) const {
  return kFrameSeconds - double(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond_;
}

// The very first frame never waits: the title shows as soon as it can; nor does the first on a
// fresh canvas.
bool WindowLoop::showable(Uint64 frameStart) {
  return presented_ == 0 || drawAnyway_ || held_ >= kMostFramesHeld ||
         renderer_->readyToShow(game_.scene(), outputSize(sdl_.get()), secondsLeft(frameStart));
}

void WindowLoop::pace() {
#ifndef __EMSCRIPTEN__  // the browser paces its animation frames itself
  // A counted run is a test or a screenshot: it goes as fast as it can.
  if (options_.frames == 0) paceFrame(frameStart_, ticksPerSecond_);
#endif
}

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame; the page hears of the first frame and of the end.
void browserFrame(void* arg) {
  auto* loop = static_cast<WindowLoop*>(arg);
  if (loop->step()) {
    farm_web_frame_shown();
    return;
  }
  emscripten_cancel_main_loop();
  delete loop;
  farm_web_quit();
}
#endif

}  // namespace

int runWindow(Game& game, const WindowOptions& options, std::function<bool()> quitRequested) {
  InputMapper::disableSyntheticEvents();
  // The software renderer draws into the window's own framebuffer, never through a GL texture.
  if (resolve(options.renderer) == RendererChoice::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
  farm_web_mark("farm-window");
  auto loop = std::make_unique<WindowLoop>(game, options, std::move(quitRequested));
  farm_web_mark("farm-renderer");
  WindowLoop* running = loop.release();
  emscripten_set_main_loop_arg(browserFrame, running, 0, 0);
  // The first frame at once, not an animation frame later.
  browserFrame(running);
  return 0;
#else
  WindowLoop loop(game, options, std::move(quitRequested));
  while (loop.step()) {
  }
  return loop.status();
#endif
}

}  // namespace farm
