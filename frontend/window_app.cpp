#include "frontend/window_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/anim/particle_system.h"
#include "engine/events/event_system.h"
#include "frontend/advert_card.h"
#include "frontend/audio_mixer.h"
#include "frontend/frame_pace.h"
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
// Sound comes up right after the first frame shows: opening the device and reading the music
// would otherwise hold the first picture back. A browser paints only after the animation frame
// that follows the page's load (the second step); there the third step hands the drawing to
// the GPU where the first frames were drawn in software (startsSoftwareThenGpu), and the
// fourth opens the sound.
// A browser shows a frame only once the step that drew it is over, so there the first frame
// reads no pictures ahead after it is drawn: it goes up first.
#ifdef __EMSCRIPTEN__
constexpr int kGpuFrame = 3;
constexpr int kSoundFrame = 4;
constexpr int kFirstFrameReadingAhead = 2;
#else
constexpr int kGpuFrame = 1;
constexpr int kSoundFrame = 1;
constexpr int kFirstFrameReadingAhead = 1;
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
    // No IMG_Init: SDL_image readies a format itself when asked to read one, and on Linux it is
    // opened only then (frontend/late_sdl_libraries.cpp).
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
  WindowHandle window(SDL_CreateWindow("Farm Play", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags));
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
[[maybe_unused]] void paceFrame(Uint64& due, double ticksPerSecond) {
  const FramePace pace = paceAfter(due, SDL_GetPerformanceCounter(), Uint64(ticksPerSecond / 60.0));
  if (pace.wait > 0)
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::int64_t(double(pace.wait) * 1e9 / ticksPerSecond)));
  due = pace.due;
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

// Sound opens on a thread of its own: where there is no sound device, SDL waits some 100 ms for
// its audio hot-plug thread on the way out of the failed open, and no frame may wait with it.
// What the mixer logs meanwhile is held and told on the main thread.
class SoundOpening {
 public:
  SoundOpening(const std::filesystem::path& assetsDir, const LogSink& log) : held_(std::make_shared<Held>()) {
    held_->sink = log;
    LogSink relay = [held = held_](const std::string& line) {
      std::unique_lock lock(held->mutex);
      if (!held->through) return held->lines.push_back(line);
      lock.unlock();
      held->sink(line);
    };
    auto open = [assetsDir, relay] {
      auto mixer = std::make_unique<AudioMixer>(assetsDir, relay);
      SDL_TLSCleanup();  // SDL frees what it keeps per thread only on threads it started itself
      return mixer;
    };
#ifdef __EMSCRIPTEN__  // no threads: opened on the frame that asks
    opening_ = std::async(std::launch::deferred, open);
#else
    opening_ = std::async(std::launch::async, open);
#endif
  }
  // The mixer once it has tried to open, else null; its held lines are told first.
  std::unique_ptr<AudioMixer> take() {
    if (!opening_.valid()) return nullptr;
#ifndef __EMSCRIPTEN__
    if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
#endif
    std::unique_ptr<AudioMixer> mixer = opening_.get();
    std::vector<std::string> lines;
    {
      std::lock_guard lock(held_->mutex);
      held_->through = true;
      lines.swap(held_->lines);
    }
    for (const std::string& line : lines) held_->sink(line);
    return mixer;
  }
  bool pending() const { return opening_.valid(); }

 private:
  struct Held {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool through = false;
    LogSink sink;
  };
  std::shared_ptr<Held> held_;
  std::future<std::unique_ptr<AudioMixer>> opening_;
};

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
        frameDue_(SDL_GetPerformanceCounter()) {
    game_.setScreenSize(outputSize(sdl_.get()));
    game_.addListener(*renderer_);
    // The first frame has nothing to overlap: its backdrop goes straight into the window.
    renderer_->putFirstBackdropStraight();
  }
  ~WindowLoop() {
    game_.removeListener(*renderer_);
    if (mixer_) game_.removeListener(*mixer_);
    game_.setAudioOutput(nullptr);
  }
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // One frame: input, game.frame(dt), drawing. False once the loop should end.
  bool step();
  int status() const { return status_; }

 private:
  // The software renderer drew the first frames; from now on the GPU's draws, on a fresh canvas.
  void switchToGpu();
  bool pollEvents();
  // A frame not shown: its scene's pictures are still being made.
  bool holdFrame(bool running);
  // Whether a scene asked for waits for the game's files still on their way.
  bool waitsForFiles(Uint64 now);
  // A frame that draws nothing, held or waiting: the loop goes on to the next.
  bool skipFrame(bool running);
  void saveScreenshot();
  void noticeWindow(const SDL_WindowEvent& event);
  float frameSeconds();
  double secondsLeft(Uint64 frameStart) const;
  bool showable(Uint64 frameStart);
  // What this frame shows, and where it differs from the last one drawn (see Renderer::changes).
  std::optional<std::vector<SDL_Rect>> planChanges(const GameObject* pressed);
  void present(const std::optional<std::vector<SDL_Rect>>& areas);
#ifdef __EMSCRIPTEN__
  void putOnPage();
#endif
  void takeSound();
  // Whether the next frame can only look like this one until some input or a delayed call.
  bool still() const;
  void pace();
  void waitForInput();

  Game& game_;
  const WindowOptions options_;
  // Declared before the SDL parts, so whatever it keeps alive outlasts them.
  const std::function<bool()> quitRequested_;
  const LogSink log_;
  SdlVideo video_;
  const WindowHandle window_;
  RendererHandle sdl_;
  const PictureStore prepared_;
  std::optional<Renderer> renderer_;          // on sdl_, made again when the renderer changes
  std::optional<SoundOpening> soundOpening_;  // from the kSoundFrame'th frame until it is done
  std::unique_ptr<AudioMixer> mixer_;
  InputMapper input_;
  int status_ = 0;
  int frames_ = 0;
  int presented_ = 0;
  int held_ = 0;                  // frames the scene has not been drawn, its pictures not all made
  Uint64 filesAwaitedSince_ = 0;  // a scene asked for has waited for files since then; 0: none waits
  const double ticksPerSecond_;
  PageClock clock_;                   // stands still while the browser's page is hidden
  [[maybe_unused]] Uint64 frameDue_;  // when this frame was due; the browser paces the web build's frames
  bool gpuLater_ = startsSoftwareThenGpu(options_.renderer);
  bool drawAnyway_ = false;  // a fresh canvas shows nothing until a frame is drawn on it
  bool resting_ = false;     // the loop slept after the last frame, which changed nothing
};

void WindowLoop::switchToGpu() {
  gpuLater_ = false;
  game_.removeListener(*renderer_);
  renderer_.reset();  // its textures belong to the software renderer
  sdl_.reset();
#ifdef __EMSCRIPTEN__
  farm_web_fresh_canvas();  // a canvas that drew 2D frames never gives a WebGL context
#endif
  sdl_ = openRenderer(window_.get(), RendererChoice::Gpu);
  renderer_.emplace(sdl_.get(), options_.assetsDir, log_, &prepared_);
  game_.addListener(*renderer_);
  game_.setScreenSize(outputSize(sdl_.get()));
  drawAnyway_ = true;
}

bool WindowLoop::step() {
  if (quitRequested_ && quitRequested_()) return false;
  if (options_.frameBegins) options_.frameBegins();
  // Before this frame draws, which it does at once on the fresh canvas.
  if (gpuLater_ && presented_ + 1 >= kGpuFrame) switchToGpu();
  bool running = pollEvents();
  const Uint64 now = SDL_GetPerformanceCounter();
  const float dt = frameSeconds();

  if (waitsForFiles(now)) return skipFrame(running);
  // The game stands still while a new scene waits for its pictures: it starts when it shows.
  if (held_ == 0) game_.frame(dt);
  if (!showable(now)) return holdFrame(running);
  held_ = 0;
  drawAnyway_ = false;
  if (options_.advertCard) options_.advertCard->update(dt);
  const std::optional<std::vector<SDL_Rect>> areas = planChanges(game_.events().pressedButton());
  const bool changed = !areas || !areas->empty();
  if (changed) renderer_->drawPlanned(areas);

  if (options_.frames > 0 && ++frames_ >= options_.frames) {
    saveScreenshot();
    running = false;
  }
  if (changed) present(areas);
  if (++presented_ == kSoundFrame) soundOpening_.emplace(options_.assetsDir, log_);
  takeSound();
  if (options_.afterShownFrame) options_.afterShownFrame(changed);
  if (options_.afterPresent && !options_.afterPresent(presented_)) running = false;
  renderer_->finishBackdrop();
  // A frame that drew nothing leaves its time to the pictures read ahead.
  if (presented_ >= kFirstFrameReadingAhead)
    renderer_->preloadHidden(secondsLeft(changed ? now : SDL_GetPerformanceCounter()));
  resting_ = running && !changed && still();
  if (options_.frameDone) options_.frameDone();
  if (resting_)
    waitForInput();
  else
    pace();
  return running;
}

// Every event waiting, each handled even once one has asked to quit.
bool WindowLoop::pollEvents() {
  bool running = true;
  const bool cardUp = options_.advertCard && options_.advertCard->showing();
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_WINDOWEVENT) noticeWindow(event.window);
    running = input_.handle(event, game_, windowSize(window_.get()), cardUp) && running;
  }
  return running;
}

bool WindowLoop::holdFrame(bool running) {
  ++held_;
  if (options_.afterHeldFrame) options_.afterHeldFrame();
  return skipFrame(running);
}

// A scene asked for while some of the game's files are still on their way (the web page's later
// package) would miss them and go on without: it waits, the frame as it stands and the game's time
// with it, as a scene waiting for its pictures does. Not for ever: then it goes on with what there is.
bool WindowLoop::waitsForFiles(Uint64 now) {
  if (!game_.pendingLoad() || !options_.filesComing || !options_.filesComing()) {
    filesAwaitedSince_ = 0;
    return false;
  }
  if (filesAwaitedSince_ == 0) filesAwaitedSince_ = now;
  return double(now - filesAwaitedSince_) < options_.longestFileWaitSeconds * ticksPerSecond_;
}

bool WindowLoop::skipFrame(bool running) {
  if (options_.frameDone) options_.frameDone();
  pace();
  return running;
}

void WindowLoop::saveScreenshot() {
  std::string error;
  if (options_.screenshotPath.empty() || savePixels(sdl_.get(), options_.screenshotPath, error)) return;
  log_(error);
  status_ = 1;
}

// A window uncovered or resized has lost its picture: the next frame draws all of it.
void WindowLoop::noticeWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) game_.setScreenSize(outputSize(sdl_.get()));
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: renderer_->forgetDrawn(); break;
    default: break;
  }
}

// The real frame time, but a stall must not fire a burst of physics steps. After a sleep over a
// still scene the game is given the time that passed first, so its clock, delayed calls and
// sounds lose none of it, then one frame's worth.
float WindowLoop::frameSeconds() {
  // A counted run (--frames) steps 1/60 s, so its screenshot shows the same moment on any machine.
  if (options_.frames > 0) return kCountedFrameSeconds;
  double elapsed = clock_.lap();
  if (resting_ && elapsed > kCountedFrameSeconds) {
    game_.restFor(elapsed - kCountedFrameSeconds);
    elapsed = kCountedFrameSeconds;
  }
  return std::min(float(elapsed), kMaxFrameSeconds);
}

std::optional<std::vector<SDL_Rect>> WindowLoop::planChanges(const GameObject* pressed) {
  const std::optional<std::string> noCard;
  renderer_->plan(game_.scene(), game_.drawList(), game_.particles().particles(), outputSize(sdl_.get()),
                  options_.advertCard ? options_.advertCard->caption() : noCard, pressed);
  // A counted run draws every frame whole, as it always has: its screenshot reads the target.
  if (options_.frames > 0) renderer_->forgetDrawn();
  return renderer_->changes();
}

// On the software renderer the window's own framebuffer is the target: only the areas drawn go to
// the screen.
void WindowLoop::present(const std::optional<std::vector<SDL_Rect>>& areas) {
#ifdef __EMSCRIPTEN__
  if (renderer_->software()) return putOnPage();
#endif
  if (!areas || !renderer_->software()) return SDL_RenderPresent(sdl_.get());
  SDL_RenderFlush(sdl_.get());
  SDL_UpdateWindowSurfaceRects(window_.get(), areas->data(), int(areas->size()));
}

#ifdef __EMSCRIPTEN__
// The window's framebuffer is RGBX, and a canvas takes RGBA: the fourth bytes are made opaque
// here and the pixels go to the page's canvas as they are (web/farmplay_page.js).
void WindowLoop::putOnPage() {
  SDL_RenderFlush(sdl_.get());
  SDL_Surface* frame = SDL_GetWindowSurface(window_.get());
  if (!frame || frame->pitch != frame->w * 4 || frame->format->BytesPerPixel != 4) {
    SDL_RenderPresent(sdl_.get());
    return;
  }
  auto* pixels = static_cast<Uint32*>(frame->pixels);
  const std::size_t count = std::size_t(frame->w) * std::size_t(frame->h);
  const Uint32 opaque = ~(frame->format->Rmask | frame->format->Gmask | frame->format->Bmask);
  for (std::size_t i = 0; i < count; ++i) pixels[i] |= opaque;
  farm_web_put_frame(pixels, frame->w, frame->h);
}
#endif

void WindowLoop::takeSound() {
  if (!soundOpening_) return;
  mixer_ = soundOpening_->take();
  if (!mixer_) return;
  soundOpening_.reset();
  if (!mixer_->open()) return;
  game_.setAudioOutput(mixer_.get());
  game_.addListener(*mixer_);
}

bool WindowLoop::still() const {
  const bool cardUp = options_.advertCard && options_.advertCard->showing();
  return options_.frames == 0 && !cardUp && !gpuLater_ && !soundOpening_ && renderer_->settled() && game_.atRest();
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

// Until the next input, or the next delayed call falls due; a wake now and then besides, so
// nothing this loop does not know of waits long.
void WindowLoop::waitForInput() {
#ifndef __EMSCRIPTEN__  // the browser runs the loop: there a still frame only draws nothing
  const double longest = options_.longestSleepSeconds;
  const double seconds = std::min(game_.secondsToNextCall().value_or(longest), longest);
  SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000.0)));
  // Input that comes at once still waits out the frame, as it would have without the sleep.
  paceFrame(frameDue_, ticksPerSecond_);
#endif
}

void WindowLoop::pace() {
#ifndef __EMSCRIPTEN__  // the browser paces its animation frames itself
  // A counted run is a test or a screenshot: it goes as fast as it can.
  if (options_.frames == 0) paceFrame(frameDue_, ticksPerSecond_);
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
