#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/game.h"
#include "frontend/renderer_choice.h"

namespace farm {

class AdvertCard;

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  RendererChoice renderer = RendererChoice::Automatic;
  int frames = 0;              // 0 = run until quit; else stop after this many frames of 1/60 s
  std::string screenshotPath;  // with `frames`: the last frame is saved here as a PNG
  // Called after each frame is presented, counting from 1; returns false to stop.
  std::function<bool(int frame)> afterPresent;
  // Called after each frame that presented nothing: a new scene waiting for its pictures.
  std::function<void()> afterHeldFrame;
  // Called after each frame shown, with whether it drew anything: one that would look as the
  // last one did draws nothing.
  std::function<void(bool drew)> afterShownFrame;
  // Called as each frame starts and once its work is done, before the loop waits for the next:
  // the tour's wall time of a frame.
  std::function<void()> frameBegins;
  std::function<void()> frameDone;
  // A still scene sleeps until input or its next delayed call, but no longer than this: the
  // tour (--tour) steps its frames at 60 a second, still or not.
  double longestSleepSeconds = 1.0;
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path picturesDir;  // pictures prepared ahead (PictureStore); none: rasterised as shown
  AdvertCard* advertCard = nullptr;   // the demo advert source's card, drawn over the game
  LogSink log;                        // picture and sound faults; standard error if empty
  // Whether some of the game's files are still on their way (the web page's later package): a
  // scene asked for meanwhile waits for them, up to `longestFileWaitSeconds`. None: all are here.
  std::function<bool()> filesComing;
  double longestFileWaitSeconds = 10.0;
};

// Thrown when no window can be opened (no display): the caller says so and plays headless.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game in a resizable window until it is closed or `quitRequested` says so:
// input, game.frame(dt) with the real frame time, drawing, sound, 60 frames a
// second at most.
// Returns 0, or 1 if the screenshot could not be saved.
// On the web the browser runs the loop, a step per animation frame: this returns 0 at once, and
// `quitRequested`, with whatever it holds, lives as long as the loop.
int runWindow(Game& game, const WindowOptions& options, std::function<bool()> quitRequested);

}  // namespace farm
