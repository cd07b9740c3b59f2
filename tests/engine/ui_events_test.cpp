/*
 * Sends pointer steps at one button and checks the names of the bindings that come back from each.
 * A full click is press, release, then finishRelease: the pointer-up bindings are returned by
 * release, and the click is decided in the separate last call, so whatever those bindings change
 * in between can still cancel it. Without a press that took hold, the later steps return nothing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/event_system.h"
#include "platform/button.h"
#include "platform/image.h"

namespace farm::testing {
namespace {

// The default camera on 1920 x 1080 pixels: the world's origin at (960, 540), 9.6 pixels a unit.
constexpr glm::vec2 kScreen{1920.0f, 1080.0f};
constexpr glm::vec2 kOnButton{960.0f, 540.0f};
// The button is 20 units wide, 192 pixels, so 540 pixels right of the centre is well past its
// edge.
constexpr glm::vec2 kOffButton{1500.0f, 540.0f};

// Members are initialised in the order they are declared, so the scene must stay above the button
// and the event system that are made from it.
struct ButtonStage {
  Scene scene{"Buttons"};
  glm::vec2 screen = kScreen;
  GameObject& button = scene.create("button");
  EventSystem events{scene, screen};

  ButtonStage() {
    button.addImage().size = {20, 20};
    Button& b = button.addButton();
    b.onPress = {{nullptr, "Down"}};
    b.onRelease = {{nullptr, "Up"}, {nullptr, "Up again"}};
    b.onClick = {{nullptr, "Click"}};
  }
};

// Events of another kind than Call become a placeholder, so a stray drag step would show up in a
// comparison with an empty list.
std::vector<std::string> methods(const std::vector<UiEvent>& events) {
  std::vector<std::string> out;
  for (const UiEvent& e : events) out.push_back(e.kind == UiEvent::Kind::Call ? e.method : "(drag step)");
  return out;
}

using Names = std::vector<std::string>;

TEST(UiEvents, AButtonsPressReturnsItsBindingsStepByStep) {
  ButtonStage s;
  EXPECT_EQ(methods(s.events.press(kOnButton)), Names{"Down"});
  EXPECT_EQ(s.events.pressedButton(), &s.button);
  EXPECT_EQ(methods(s.events.move(kOnButton + glm::vec2(30, 0))), Names{}) << "nothing here takes drags";
  EXPECT_EQ(methods(s.events.release(kOnButton)), (Names{"Up", "Up again"}));
  EXPECT_EQ(methods(s.events.finishRelease(kOnButton)), Names{"Click"});
  EXPECT_EQ(s.events.selectedName(), "button");
  EXPECT_EQ(s.events.pressedButton(), nullptr);
  EXPECT_EQ(methods(s.events.release(kOnButton)), Names{}) << "no press, nothing to release";
  EXPECT_EQ(methods(s.events.finishRelease(kOnButton)), Names{});
}

TEST(UiEvents, TheClickIsDecidedAfterThePointerUpBindingsRan) {
  struct Case {
    const char* name;
    glm::vec2 releaseAt;
    bool disabledByPointerUp;
    Names click;
  };
  const Case cases[]{
      {"over the button", kOnButton, false, {"Click"}},
      {"off the button", kOffButton, false, {}},
      {"over it, switched off by a pointer-up binding", kOnButton, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case, so that a button switched off in one does not stay off in the
    // next.
    ButtonStage s;
    s.events.press(kOnButton);
    EXPECT_EQ(methods(s.events.release(c.releaseAt)), (Names{"Up", "Up again"})) << "pointer up wherever it lifts";
    // Plays the part of a pointer-up binding, which would run at this point, between the two
    // calls.
    if (c.disabledByPointerUp) s.button.button()->setEnabled(false);
    EXPECT_EQ(methods(s.events.finishRelease(c.releaseAt)), c.click);
  }
}

TEST(UiEvents, ADisabledButtonReturnsNothing) {
  ButtonStage s;
  s.button.button()->setEnabled(false);
  EXPECT_EQ(methods(s.events.press(kOnButton)), Names{});
  EXPECT_EQ(methods(s.events.release(kOnButton)), Names{});
  EXPECT_EQ(methods(s.events.finishRelease(kOnButton)), Names{});
}

}  // namespace
}  // namespace farm::testing
