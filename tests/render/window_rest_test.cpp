// A still scene in a real window (SDL's offscreen video driver, software drawing): the loop
// draws it once and sleeps, wakes for input and for a delayed call on time, and draws again only
// when the picture changes.
#include "frontend/window_app.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/headless_system.h"
#include "app/stage_fixture.h"
#include "frontend/screen_view.h"

namespace farm {
namespace {

constexpr glm::vec2 kWindow{640.0f, 360.0f};
constexpr float kFrame = 1.0f / 60.0f;

void pushClick(glm::vec2 at, Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = int(at.x);
  e.button.y = int(at.y);
  SDL_PushEvent(&e);
}

// The stage fixture's game, begun, and the options of a window for it.
struct Stage {
  Stage() {
    game.start("Stage");
    options.width = int(kWindow.x);
    options.height = int(kWindow.y);
    options.assetsDir = std::filesystem::path(testing::assetsDir());
    options.log = [](const std::string&) {};
  }
  SceneLoader scenes{testing::fixturesDir(), testing::assetsDir(), testing::stageRegistry()};
  AdLayer ads;
  HeadlessSystem system;
  Game game{scenes, ads, system, GameOptions{}, {}};
  WindowOptions options;
};

struct Played {
  int steps = 0;               // frames shown
  int drawn = 0;               // of them, frames that drew
  float laterShownAt = -1.0f;  // game time of the first frame with "later" on
  Uint64 wallTicks = 0;
};

// The stage, left alone for `aloneSeconds` of game time; with `tapTimer`, its timer button is
// tapped first, which switches "later" on one second on.
Played play(bool tapTimer, float aloneSeconds) {
  Stage stage;
  Game& game = stage.game;
  WindowOptions& options = stage.options;
  GameObject* timer = game.scene().find("timer");
  GameObject* later = game.scene().find("later");
  if (!timer || !later) return {};
  const glm::vec2 button = ScreenView(game.scene().camera, kWindow).toTarget(timer->position());
  options.longestSleepSeconds = 0.25;
  Played played;
  bool pushed = !tapTimer;
  float tappedAt = tapTimer ? -1.0f : 0.0f;  // the game time of the frame that took the tap
  options.afterShownFrame = [&](bool drew) {
    ++played.steps;
    played.drawn += drew;
    if (pushed && tappedAt < 0) tappedAt = game.time();
    if (played.laterShownAt < 0 && later->activeInHierarchy()) played.laterShownAt = game.time();
  };
  const Uint64 began = SDL_GetPerformanceCounter();
  runWindow(game, options, [&] {
    if (!pushed && played.steps >= 2) {
      pushClick(button, SDL_MOUSEBUTTONDOWN);
      pushClick(button, SDL_MOUSEBUTTONUP);
      pushed = true;
    }
    return tappedAt >= 0 && game.time() >= tappedAt + aloneSeconds;
  });
  played.wallTicks = SDL_GetPerformanceCounter() - began;
  if (tapTimer && played.laterShownAt >= 0) played.laterShownAt -= tappedAt;
  return played;
}

TEST(WindowRest, AStillSceneIsDrawnOnceAndTheLoopSleeps) {
  const Played played = play(false, 1.5f);
  EXPECT_EQ(played.drawn, 1) << "of " << played.steps << " frames, only the first has anything new";
  EXPECT_LE(played.steps, 12) << "1.5 s at 60 frames a second would be 90; asleep, a wake each quarter second";
}

TEST(WindowRest, ADelayedCallWakesTheLoopOnTime) {
  const Played played = play(true, 1.5f);
  ASSERT_GE(played.laterShownAt, 0.0f) << "\"later\" never came on";
  // The call is due a second after the frame that took the tap.
  EXPECT_GE(played.laterShownAt, 1.0f - 1e-3f);
  EXPECT_LE(played.laterShownAt, 1.0f + 2 * kFrame) << "the sleep overran the call";
  EXPECT_LE(played.drawn, 6) << "the first frame, the button held and let go, and \"later\"";
  EXPECT_LE(played.steps, 30) << "of " << played.steps << " frames";
}

// A scene asked for while some of the game's files are still on their way waits for them, the game
// standing still meanwhile, and goes on without them once it has waited long enough.
struct FileWait {
  int askedAt = -1;   // the step the scene was asked for
  int loadedAt = -1;  // the step it was there
  float timeWhileWaiting = -1.0f;
};

FileWait askForASceneWhileFilesCome(int comeAtStep, double longestWait) {
  Stage stage;
  Game& game = stage.game;
  WindowOptions& options = stage.options;
  const Scene* first = &game.scene();
  options.frames = 200;
  int step = 0;
  options.filesComing = [&] { return comeAtStep < 0 || step < comeAtStep; };
  options.longestFileWaitSeconds = longestWait;
  FileWait wait;
  float timeAsked = 0.0f;
  runWindow(game, options, [&] {
    ++step;
    if (step == 3) {
      game.platform().scenes.loadScene("Stage");
      wait.askedAt = step;
      timeAsked = game.time();
    }
    if (step == 8) wait.timeWhileWaiting = game.time() - timeAsked;
    if (wait.loadedAt < 0 && &game.scene() != first) wait.loadedAt = step;
    return wait.loadedAt >= 0;
  });
  return wait;
}

TEST(WindowRest, ASceneAskedForWaitsForTheFilesStillComing) {
  const FileWait wait = askForASceneWhileFilesCome(20, 10.0);
  ASSERT_EQ(wait.askedAt, 3);
  EXPECT_EQ(wait.timeWhileWaiting, 0.0f) << "the game's time stands while the scene waits";
  // The step the files are in loads the scene; the next step's test sees it.
  EXPECT_EQ(wait.loadedAt, 21);
}

TEST(WindowRest, ASceneGoesOnWithoutFilesThatNeverCome) {
  const FileWait wait = askForASceneWhileFilesCome(-1, 0.05);
  ASSERT_EQ(wait.askedAt, 3);
  EXPECT_GT(wait.loadedAt, 3) << "never loaded";
}

TEST(WindowRest, WithAllFilesHereASceneLoadsAtOnce) {
  const FileWait wait = askForASceneWhileFilesCome(0, 10.0);
  EXPECT_EQ(wait.loadedAt, 4);
}

}  // namespace
}  // namespace farm
