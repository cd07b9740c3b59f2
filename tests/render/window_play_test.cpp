// The basket fixture played in a real window (SDL's offscreen video driver), with
// the mouse and then a finger: events are pushed into SDL's queue frame by frame
// and the game must deliver the apple into the basket.
#include "frontend/window_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <SDL.h>

#include "app/headless_system.h"
#include "app/stage_fixture.h"
#include "frontend/screen_view.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr glm::vec2 kWindow{1280.0f, 720.0f};

using PushPointer = std::function<void(Uint32 phase, glm::vec2 sdlPixels)>;  // SDL_MOUSEBUTTONDOWN, MOTION, UP

void pushMouse(Uint32 phase, glm::vec2 at) {
  SDL_Event e{};
  e.type = phase;
  if (phase == SDL_MOUSEMOTION) {
    e.motion.x = int(at.x);
    e.motion.y = int(at.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = phase == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
  }
  SDL_PushEvent(&e);
}

void pushFinger(Uint32 phase, glm::vec2 at) {
  SDL_Event e{};
  e.type = phase == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : phase == SDL_MOUSEMOTION ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 42;
  e.tfinger.x = at.x / kWindow.x;
  e.tfinger.y = at.y / kWindow.y;
  e.tfinger.pressure = 1.0f;
  SDL_PushEvent(&e);
}

// The window a hand plays in.
WindowOptions handWindow() {
  WindowOptions options;
  options.width = int(kWindow.x);
  options.height = int(kWindow.y);
  options.assetsDir = kSource / "assets";
  options.log = [](const std::string&) {};
  // This hand moves only between frames, so the loop must not sleep for it: a hand pushing events
  // of its own would wake it.
  options.longestSleepSeconds = 1.0 / 60.0;
  return options;
}

// Drags the apple onto the basket through the window, returns whether its star lit.
bool deliverApple(const PushPointer& push) {
  // Software drawing, no GL at all: tests/support/test_environment.cpp
  // sets SDL's environment for that, which beats any hint set here.
  SceneLoader scenes(testing::fixturesDir(), testing::assetsDir(), testing::stageRegistry());
  AdLayer ads;
  HeadlessSystem system;
  Game game(scenes, ads, system, GameOptions{}, {});
  game.start(testing::kBasketScene);
  GameObject* apple = game.scene().find("apple");
  GameObject* basket = game.scene().find("basket");
  GameObject* star = game.scene().find("star1");
  if (!apple || !basket || !star) return false;
  const ScreenView view(game.scene().camera, kWindow);
  const glm::vec2 from = view.toTarget(apple->position()), to = view.toTarget(basket->position());

  const WindowOptions options = handWindow();
  // Paced by game time, as a hand moves: frames may come fast or slow.
  constexpr float kDown = 0.2f, kMoved = 0.7f, kUp = 0.9f, kGiveUp = 5.0f;
  enum class Phase { Waiting, Moving, Holding, Released } phase = Phase::Waiting;
  bool lit = false;
  runWindow(game, options, [&] {
    const float t = game.time();
    if (phase == Phase::Waiting && t >= kDown) {
      push(SDL_MOUSEBUTTONDOWN, from);
      phase = Phase::Moving;
    } else if (phase == Phase::Moving) {
      const float along = std::min(1.0f, (t - kDown) / (kMoved - kDown));
      push(SDL_MOUSEMOTION, from + (to - from) * along);
      if (along >= 1.0f) phase = Phase::Holding;
    } else if (phase == Phase::Holding && t >= kUp) {
      push(SDL_MOUSEBUTTONUP, to);
      phase = Phase::Released;
    }
    lit = lit || star->activeInHierarchy();
    return lit || t > kGiveUp;
  });
  return lit;
}

TEST(WindowPlay, MouseDragDeliversTheAppleIntoTheBasket) {
  EXPECT_TRUE(deliverApple(pushMouse)) << "star1 never lit after dragging the apple onto the basket";
}

TEST(WindowPlay, FingerDragDeliversTheAppleIntoTheBasket) {
  EXPECT_TRUE(deliverApple(pushFinger)) << "star1 never lit after a finger dragged the apple onto the basket";
}

}  // namespace
}  // namespace farm
