// SDL events as the window delivers them, mapped onto the game's one pointer.
#include "frontend/input_mapper.h"

#include <gtest/gtest.h>

#include "app/headless_system.h"
#include "engine/core/game.h"
#include "shell/ad_layer.h"

namespace farm {
namespace {

constexpr glm::vec2 kWindow{1280.0f, 720.0f};

// Gives the game an empty scene of whatever name it asks for, so it starts without asset files.
struct EmptyScenes : SceneProvider {
  std::unique_ptr<Scene> load(std::string_view name, Platform&) override {
    return std::make_unique<Scene>(std::string(name));
  }
};

// Positions are window units from the top left. The default `which` of 0 is an ordinary mouse;
// SDL_TOUCH_MOUSEID there marks the events SDL makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the window from its top left, as SDL reports touches: 0.25 of 1280 is
// 320.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() {
    game.setScreenSize(kWindow);
    game.start("Input");
  }

  // Passes on the mapper's answer, which is false when the event asks the game to end.
  bool send(const SDL_Event& e, bool blockPresses = false) { return input.handle(e, game, kWindow, blockPresses); }
  // The pointer as the game sees it once the queued events are handled.
  void expectPointer(glm::vec2 expected, const char* why = "") {
    // A frame of no length lets the game take the queued events without time passing; before it
    // the pointer would still be the old one.
    game.frame(0.0f);
    const glm::vec2 actual = game.platform().input.pointerPosition();
    EXPECT_EQ(actual, expected) << why << ": expected " << expected.x << ", " << expected.y << ", got " << actual.x
                                << ", " << actual.y;
  }

  EmptyScenes scenes;
  AdLayer ads;
  HeadlessSystem system;
  Game game{scenes, ads, system, GameOptions{}};
  InputMapper input;
};

TEST_F(InputMapperTest, MouseFlipsToBottomLeftOrigin) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 20));
  expectPointer(glm::vec2(100, 700));
  send(mouseMotion(300, 700));
  expectPointer(glm::vec2(300, 20));
  send(mouseButton(SDL_MOUSEBUTTONUP, 310, 360));
  expectPointer(glm::vec2(310, 360));
}

// A high-density screen draws twice the pixels of the window size its events use.
TEST_F(InputMapperTest, PositionsScaleToTheDrawableOnADenseScreen) {
  // The window stays 1280 x 720 while the screen becomes 2560 x 1440. The mouse gives 100 x 2 =
  // 200 and (720 - 20) x 2 = 1400; the finger 0.25 x 2560 = 640 and 0.75 x 1440 = 1080.
  game.setScreenSize(kWindow * 2.0f);
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 20));
  expectPointer(glm::vec2(200, 1400));
  send(mouseButton(SDL_MOUSEBUTTONUP, 100, 20));
  send(finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
  expectPointer(glm::vec2(640, 1080));
}

// SDL keeps reporting a held mouse past the window's edges (the window and the browser
// alike); the game takes it only as far as a finger reaches.
TEST_F(InputMapperTest, AMouseHeldPastTheWindowStaysAtItsEdge) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 1200, 100));
  // Flipped, y is 720 + 300 = 1020, cut to 720, and x is cut to 1280. The next move gives -40 and
  // 720 - 900 = -180, both cut to 0.
  send(mouseMotion(1700, -300));
  expectPointer(glm::vec2(1280, 720));
  send(mouseMotion(-40, 900));
  expectPointer(glm::vec2(0, 0));
  send(mouseButton(SDL_MOUSEBUTTONUP, 1500, 360));
  expectPointer(glm::vec2(1280, 360));
}

TEST_F(InputMapperTest, OnlyTheLeftButtonAndRealMouseEventsCount) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  expectPointer(glm::vec2(100, 620));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_RIGHT));
  // SDL can report a touch a second time as a mouse event; counting both would play one touch
  // twice.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 600, 600, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  send(mouseMotion(700, 700, SDL_TOUCH_MOUSEID));
  expectPointer(glm::vec2(100, 620), "right button and touch-made mouse events are ignored");
}

TEST_F(InputMapperTest, FirstFingerDrivesThePointerOthersAreIgnored) {
  send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  expectPointer(glm::vec2(320, 540));
  send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  send(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  // The second finger's lift must not end the first one's press, as the move of finger 7 below
  // goes on to show.
  send(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  expectPointer(glm::vec2(320, 540), "a second finger plays no part");
  send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  expectPointer(glm::vec2(640, 360));
  // The lift carries a position of its own, and the pointer ends there: (1 - 0.75) x 720 = 180.
  send(finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
  expectPointer(glm::vec2(640, 180));
  send(finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
  expectPointer(glm::vec2(0, 0), "once the first finger lifts, the next one plays");
}

TEST_F(InputMapperTest, PressesAreSwallowedWhileACardCoversTheScreen) {
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), true);
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true);
  // Neither press got through, so the pointer is still where it started.
  expectPointer(glm::vec2(0, 0));
}

TEST_F(InputMapperTest, EscapeAndAndroidBackHoldTheBackKey) {
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    send(key(SDL_KEYDOWN, code));
    // Read without running a frame: the key counts as held as soon as the event is handled, unlike
    // the queued pointer.
    EXPECT_TRUE(game.platform().input.backKeyHeld()) << SDL_GetKeyName(code);
    send(key(SDL_KEYUP, code));
    EXPECT_FALSE(game.platform().input.backKeyHeld()) << SDL_GetKeyName(code);
  }
  send(key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_FALSE(game.platform().input.backKeyHeld());
}

TEST_F(InputMapperTest, ClosingTheWindowQuits) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(send(quit));
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(send(close));
  EXPECT_TRUE(send(mouseMotion(1, 1)));
}

}  // namespace
}  // namespace farm
