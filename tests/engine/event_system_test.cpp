#include <glm/gtx/string_cast.hpp>

#include "engine/events/event_system.h"
#include "engine_fixture.h"

namespace farm::testing {
namespace {

class Pointer : public EngineTest {
 protected:
  void bootScene(FakeProvider::Builder builder) {
    provider.builders["A"] = std::move(builder);
    boot("A");
    game->frame(kFrame);  // starts
    journal.clear();
  }
  void press(glm::vec2 screen) { game->pointerDown(screen), game->frame(kFrame); }
  void move(glm::vec2 screen) { game->pointerMove(screen), game->frame(kFrame); }
  void release(glm::vec2 screen) { game->pointerUp(screen), game->frame(kFrame); }
  std::string hitName(glm::vec2 world) {
    GameObject* o = game->events().hitTest(screenOf(world));
    return o ? o->name() : "(none)";
  }
  int drags(const std::string& name) const { return journal.count(name + ":drag"); }
};

TEST_F(Pointer, TopmostHitIsTheLastInDrawingOrder) {
  bootScene([](SceneBuild& b) {
    GameObject& root = b.object("root");
    GameObject& back = b.picture("back", {0, 0}, {100, 100}, &root);
    b.picture("back child", {20, 0}, {10, 10}, &back);
    b.picture("front", {-20, 0}, {10, 10}, &root);
    b.picture("later root", {-40, 0}, {10, 10});
  });
  EXPECT_EQ(hitName({0, 0}), "back");
  EXPECT_EQ(hitName({20, 0}), "back child") << "a child is drawn above its parent";
  EXPECT_EQ(hitName({-20, 0}), "front") << "a later sibling is drawn above the earlier one's subtree";
  EXPECT_EQ(hitName({-40, 0}), "later root");
  EXPECT_EQ(hitName({60, 0}), "(none)");

  find("back child").setAsLastSibling();
  find("front").setAsLastSibling();  // bring-to-front keeps it on top
  EXPECT_EQ(hitName({-20, 0}), "front");
}

TEST_F(Pointer, OnlyEnabledRaycastImagesOnActiveObjectsHit) {
  bootScene([](SceneBuild& b) {
    b.picture("under", {0, 0}, {50, 50});
    b.picture("disabled", {0, 0}, {10, 10}).image()->setEnabled(false);
    b.picture("decoration", {0, 0}, {10, 10}).image()->raycastTarget = false;
    GameObject& off = b.object("off");
    off.setActive(false);
    b.picture("under off parent", {0, 0}, {10, 10}, &off);
    b.picture("transparent", {20, 0}, {10, 10}).image()->setColor({255, 255, 255, 0});
  });
  EXPECT_EQ(hitName({0, 0}), "under");
  EXPECT_EQ(hitName({20, 0}), "transparent") << "alpha does not matter";
}

TEST_F(Pointer, HitRectangleFollowsPivotScaleAndRotation) {
  bootScene([](SceneBuild& b) {
    GameObject& root = b.object("root");
    root.setLocalScale({0.1f, 0.1f, 1.0f});
    GameObject& o = b.picture("o", {200, 0}, {100, 40}, &root);  // world (20, 0), 10 x 4
    o.image()->pivot = {0.0f, 0.0f};                              // from the bottom-left corner
    o.setLocalEulerAngles({0, 0, 90});                            // now 4 wide, 10 tall, left of x = 20
    o.setLocalPosition({200, 0, 50});                             // z is ignored
  });
  EXPECT_EQ(hitName({19, 5}), "o");
  EXPECT_EQ(hitName({17, 9.5f}), "o");
  EXPECT_EQ(hitName({21, 5}), "(none)");
  EXPECT_EQ(hitName({19, -1}), "(none)");
  EXPECT_EQ(hitName({15, 5}), "(none)");
}

TEST_F(Pointer, DragStartsOnlyPastTheThreshold) {
  struct Case {
    float moveBy;
    bool drags;
  };
  for (const Case c : {Case{5, false}, Case{10, false}, Case{15, true}}) {
    bootScene([](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); });
    const glm::vec2 at = screenOf({0, 0});
    press(at);
    move(at + glm::vec2(c.moveBy * 0.6f, c.moveBy * 0.8f));
    EXPECT_EQ(game->events().dragging(), c.drags) << "moved by " << c.moveBy << " px";
    EXPECT_EQ(drags("prop"), c.drags ? 1 : 0) << "moved by " << c.moveBy << " px";
    release(at);
    EXPECT_EQ(journal.count("prop:endDrag"), c.drags ? 1 : 0);
  }
}

TEST_F(Pointer, PivotJumpsUnderThePointerAtTheFirstDragMove) {
  bootScene([](SceneBuild& b) {
    b.dragScript(b.picture("prop", {10, 10}, {20, 20})).onDragStep = [](Probe& p) { p.followPointer(); };
  });
  const glm::vec2 grab = screenOf({16, 13});  // off the prop's centre
  press(grab);
  move(grab + glm::vec2(11, 0));
  const glm::vec3 expected = game->camera().screenToWorld({grab.x + 11, grab.y, 100});
  EXPECT_NEAR(glm::distance(find("prop").position(), expected), 0.0f, 1e-4f)
      << "expected " << glm::to_string(expected) << ", got " << glm::to_string(find("prop").position());
  EXPECT_NEAR(find("prop").position().z, 0.0f, 1e-4f) << "depth 100 lands on the scene plane";
  move(grab + glm::vec2(30, -20));
  EXPECT_NEAR(find("prop").position().x, 16.0f + 30.0f / kPixelsPerUnit, 1e-3f);
  EXPECT_EQ(drags("prop"), 2);
}

TEST_F(Pointer, PointerPositionIsThatOfTheEventBeingHandled) {
  std::vector<glm::vec2> seen;
  bootScene([&seen](SceneBuild& b) {
    b.dragScript(b.picture("prop", {0, 0}, {20, 20})).onDragStep = [&seen](Probe& p) { seen.push_back(p.pointer()); };
  });
  const glm::vec2 at = screenOf({0, 0});
  game->pointerDown(at);
  game->pointerMove(at + glm::vec2(20, 0));
  game->pointerMove(at + glm::vec2(40, 0));
  game->frame(kFrame);  // all three in one frame
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], at + glm::vec2(20, 0));
  EXPECT_EQ(seen[1], at + glm::vec2(40, 0));
  EXPECT_EQ(game->platform().input.pointerPosition(), at + glm::vec2(40, 0));
}

TEST_F(Pointer, DragGoesToNearestDraggableFromTheHitObjectUpward) {
  bootScene([](SceneBuild& b) {
    GameObject& holder = b.object("holder");
    b.dragScript(holder);
    GameObject& prop = b.object("prop", &holder);
    b.script(prop);  // takes no drags
    b.picture("handle", {0, 0}, {20, 20}, &prop);
  });
  const glm::vec2 at = screenOf({0, 0});
  press(at);
  move(at + glm::vec2(20, 0));
  ASSERT_NE(game->events().dragTarget(), nullptr);
  EXPECT_EQ(game->events().dragTarget()->name(), "holder");
  EXPECT_EQ(drags("holder"), 1);
  EXPECT_EQ(drags("prop"), 0);
}

TEST_F(Pointer, DisabledScriptMissesDragsAndEnabledAgainGetsTheRestAndTheEnd) {
  bootScene([](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); });
  Script& script = *find("prop").scripts().front();
  const glm::vec2 at = screenOf({0, 0});
  press(at);
  move(at + glm::vec2(20, 0));
  script.setEnabled(false);
  move(at + glm::vec2(30, 0));
  move(at + glm::vec2(40, 0));
  EXPECT_EQ(drags("prop"), 1) << "no drag calls while off";
  script.setEnabled(true);
  move(at + glm::vec2(50, 0));
  EXPECT_EQ(drags("prop"), 2) << "the same drag goes on";
  release(at);
  EXPECT_EQ(journal.count("prop:endDrag"), 1);
}

TEST_F(Pointer, ScriptOffAtReleaseGetsNoDragEnd) {
  bootScene([](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); });
  const glm::vec2 at = screenOf({0, 0});
  press(at);
  move(at + glm::vec2(20, 0));
  find("prop").scripts().front()->setEnabled(false);
  release(at);
  EXPECT_EQ(journal.count("prop:endDrag"), 0);
  find("prop").scripts().front()->setEnabled(true);
  move(at + glm::vec2(40, 0));
  EXPECT_EQ(drags("prop"), 1) << "that drag is over";
}

TEST_F(Pointer, SwitchedOffObjectGetsNoDragEnd) {
  bootScene([](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); });
  const glm::vec2 at = screenOf({0, 0});
  press(at);
  move(at + glm::vec2(20, 0));
  find("prop").setActive(false);
  move(at + glm::vec2(30, 0));
  release(at);
  EXPECT_EQ(drags("prop"), 1);
  EXPECT_EQ(journal.count("prop:endDrag"), 0);
}

// A button "btn" bound to the probe on "handler": Ping on click, Pong on press, Ping on release.
class Buttons : public Pointer {
 protected:
  void SetUp() override {
    bootScene([this](SceneBuild& b) {
      Probe& handler = b.script(b.object("handler"));
      handler.onPing = [this](Probe& p) { clicks.push_back(p.pressedName() + "@" + glm::to_string(p.pointer())); };
      GameObject& btn = b.picture("btn", {0, 0}, {20, 20});
      Button& button = btn.addButton();
      button.onClick = {{&handler, "Ping"}};
      button.onPress = {{&handler, "Pong"}};
      button.onRelease = {{&handler, "Pong"}};
      b.picture("label", {0, 0}, {5, 5}, &btn);  // hits go up to the button
      GameObject& other = b.picture("other", {50, 0}, {20, 20});
      b.dragScript(other);
      other.addButton().onClick = {{&handler, "Ping"}};
    });
  }
  std::vector<std::string> clicks;
  const glm::vec2 at = screenOf({0, 0});
};

TEST_F(Buttons, ClickOnReleaseOverTheButtonWithNoDrag) {
  press(at);
  EXPECT_EQ(journal.count("handler:Pong"), 1) << "press binding";
  EXPECT_EQ(journal.count("handler:Ping"), 0) << "no click before the release";
  EXPECT_EQ(game->events().selectedName(), "btn");
  release(at + glm::vec2(4, 4));
  EXPECT_EQ(journal.count("handler:Pong"), 2) << "release binding";
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn@" + glm::to_string(at + glm::vec2(4, 4))}));
  EXPECT_EQ(game->events().selectedName(), "btn") << "the selection stays";
}

// Small fingers wobble: on something nothing can drag, a tap that wanders and comes
// back is still a tap. Only a real drag, or letting go elsewhere, loses the click.
TEST_F(Buttons, AWanderingTapClicksUnlessItDraggedOrEndedElsewhere) {
  press(at);
  move(at + glm::vec2(40, 0));
  move(at);
  release(at);
  EXPECT_EQ(clicks, (std::vector<std::string>{"btn@" + glm::to_string(at)})) << "nothing to drag: still a tap";
  EXPECT_EQ(journal.count("handler:Pong"), 2) << "press and release bindings";
  clicks.clear();
  press(at);
  release(screenOf({-50, 0}));
  EXPECT_TRUE(clicks.empty()) << "released off the button";
  const glm::vec2 other = screenOf({50, 0});
  press(other);
  move(other + glm::vec2(40, 0));
  move(other);
  release(other);
  EXPECT_EQ(drags("other"), 2);
  EXPECT_TRUE(clicks.empty()) << "dragged, then released over its own button";
}

TEST_F(Buttons, DisabledButtonTakesNoPressClickOrRelease) {
  press(screenOf({50, 0}));
  release(screenOf({50, 0}));
  EXPECT_EQ(game->events().selectedName(), "other");
  clicks.clear();
  find("btn").button()->setEnabled(false);
  press(at);
  release(at);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(journal.count("handler:Pong"), 0);
  EXPECT_EQ(game->events().selectedName(), "other") << "a disabled button is not selected";
}

TEST_F(Buttons, DisabledButtonStillLetsItsObjectBeDragged) {
  find("other").button()->setEnabled(false);
  const glm::vec2 other = screenOf({50, 0});
  press(other);
  move(other + glm::vec2(20, 0));
  release(other);
  EXPECT_EQ(drags("other"), 1);
  EXPECT_EQ(journal.count("other:endDrag"), 1);
}

TEST_F(Buttons, PressedControlNameIsWhatClickHandlersRead) {
  tap(at);
  tap(at);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(game->platform().ui.pressedControlName(), "btn");
}

}  // namespace
}  // namespace farm::testing
