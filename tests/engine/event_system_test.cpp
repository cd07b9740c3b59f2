/*
 * Drives pointer handling from raw screen events through hit tests to drags, button clicks and tap
 * answers, in small scenes built by lambdas. The Pointer fixture boots such a scene, runs its
 * start frame and empties the journal; its helpers then queue one pointer event and run a frame,
 * so the effects can be read straight after. Probe scripts write what reaches them into the shared
 * journal, and the tests compare its counts with the event system's state and the images' offsets.
 * Derived fixtures add a scene with buttons, pictures with a touch area, and objects that answer a
 * tap.
 */
#include <glm/gtx/string_cast.hpp>

#include "engine/events/event_system.h"
#include "engine_fixture.h"

namespace farm::testing {
namespace {

class Pointer : public EngineTest {
 protected:
  // The builder is registered under the name that boot() then loads. One frame runs so that start
  // handlers are done, and the journal is emptied last, so a test counts only what its own input
  // causes, even when it boots several scenes in a loop.
  void bootScene(FakeProvider::Builder builder) {
    provider.builders["A"] = std::move(builder);
    boot("A");
    game->frame(kFrame);  // starts
    journal.clear();
  }
  // Pointer calls are only queued until a frame runs, so each helper runs one at once. A test that
  // needs several events in the same frame must call the game directly instead.
  void press(glm::vec2 screen) { game->pointerDown(screen), game->frame(kFrame); }
  void move(glm::vec2 screen) { game->pointerMove(screen), game->frame(kFrame); }
  void release(glm::vec2 screen) { game->pointerUp(screen), game->frame(kFrame); }
  // Takes world units and converts them, since hitTest() works on screen positions. It needs no
  // frame: the answer reflects the hierarchy as it stands at the call. A miss comes back as a null
  // object and is reported as "(none)".
  std::string hitName(glm::vec2 world) {
    GameObject* o = game->events().hitTest(screenOf(world));
    return o ? o->name() : "(none)";
  }
  int drags(const std::string& name) const { return journal.count(name + ":drag"); }
};

// Drawing order is depth first: root, back, back child, front, later root. The back picture spans
// -50 to 50, so the three small ones all lie over it and each probe shows which of two overlapping
// pictures wins. The point at x = 60 is past its edge.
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

// The pictures that must not hit come after "under", so any of them would win at the origin if its
// exclusion failed. The transparent one also lies over "under", which reaches x = 25, so being
// named there proves that it was hit itself.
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

// Unturned, the picture would span x 20 to 30 and y 0 to 4. A quarter turn about its corner at
// (20, 0) maps that to x 16 to 20 and y 0 to 10, and the probes sit just inside and outside those
// edges.
TEST_F(Pointer, HitRectangleFollowsPivotScaleAndRotation) {
  bootScene([](SceneBuild& b) {
    GameObject& root = b.object("root");
    root.setLocalScale({0.1f, 0.1f, 1.0f});
    GameObject& o = b.picture("o", {200, 0}, {100, 40}, &root);  // world (20, 0), 10 x 4
    o.image()->pivot = {0.0f, 0.0f};                             // from the bottom-left corner
    o.setLocalEulerAngles({0, 0, 90});                           // now 4 wide, 10 tall, left of x = 20
    o.setLocalPosition({200, 0, 50});                            // z is ignored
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
    // The factors 0.6 and 0.8 form a vector of length one, so moveBy is the straight distance: 10
    // becomes (6, 8). That case must not drag, which places the limit at 10 px or above, measured
    // along the diagonal and not as a sum of both axes.
    move(at + glm::vec2(c.moveBy * 0.6f, c.moveBy * 0.8f));
    EXPECT_EQ(game->events().dragging(), c.drags) << "moved by " << c.moveBy << " px";
    EXPECT_EQ(drags("prop"), c.drags ? 1 : 0) << "moved by " << c.moveBy << " px";
    // The release is back at the press point, yet a drag that has begun still gets its end: what
    // counts is that the threshold was passed once, not where the pointer is at the end.
    release(at);
    EXPECT_EQ(journal.count("prop:endDrag"), c.drags ? 1 : 0);
  }
}

TEST_F(Pointer, PivotJumpsUnderThePointerAtTheFirstDragMove) {
  bootScene([](SceneBuild& b) {
    b.dragScript(b.picture("prop", {10, 10}, {20, 20})).onDragStep = [](Probe& p) { p.followPointer(); };
  });
  // The prop spans 0 to 20 on both axes, so (16, 13) grabs it 6 and 3 units off its pivot. If the
  // grab offset were kept during the drag, the position checked below would be off by that much.
  const glm::vec2 grab = screenOf({16, 13});  // off the prop's centre
  press(grab);
  move(grab + glm::vec2(11, 0));
  const glm::vec3 expected = game->camera().screenToWorld({grab.x + 11, grab.y, 100});
  EXPECT_NEAR(glm::distance(find("prop").position(), expected), 0.0f, 1e-4f)
      << "expected " << glm::to_string(expected) << ", got " << glm::to_string(find("prop").position());
  EXPECT_NEAR(find("prop").position().z, 0.0f, 1e-4f) << "depth 100 lands on the scene plane";
  move(grab + glm::vec2(30, -20));
  // The prop follows the pointer from the grab point's x of 16, not from its own starting x of 10.
  // At 9.6 pixels per unit, 30 px bring it to about 19.1.
  EXPECT_NEAR(find("prop").position().x, 16.0f + 30.0f / kPixelsPerUnit, 1e-3f);
  EXPECT_EQ(drags("prop"), 2);
}

// Events queued together are handled one by one, and a handler must see the position belonging to
// its own event. If the position were updated for the whole queue first, both entries would read
// 40 px.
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

// The press lands on "handle", which has no script; "prop" above it has one that takes no drags,
// so the search must go on past it to "holder". Stopping at the first script found would lose the
// drag.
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
  // A fatal check, because the next line dereferences the target.
  ASSERT_NE(game->events().dragTarget(), nullptr);
  EXPECT_EQ(game->events().dragTarget()->name(), "holder");
  EXPECT_EQ(drags("holder"), 1);
  EXPECT_EQ(drags("prop"), 0);
}

// The drag belongs to the event system and not to the script's enabled state: switching the script
// off only mutes its calls. The moves to 30 and 40 px are lost and not replayed, so the count goes
// from 1 to 2 on the move to 50.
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

// The release ends the drag even though nobody is told. Enabling the script afterwards brings back
// neither the missed end nor further drag calls, since the later move has no press behind it.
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
  // The object is switched off in mid-drag, so neither the move nor the release after it may reach
  // its script, although that script itself is still enabled.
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
      // The handler is made first because the bindings below hold its address.
      Probe& handler = b.script(b.object("handler"));
      // Both values are read while the click is being handled, so an entry shows what a click
      // handler sees at that moment, as name@position.
      handler.onPing = [this](Probe& p) { clicks.push_back(p.pressedName() + "@" + glm::to_string(p.pointer())); };
      GameObject& btn = b.picture("btn", {0, 0}, {20, 20});
      Button& button = btn.addButton();
      button.onClick = {{&handler, "Ping"}};
      button.onPress = {{&handler, "Pong"}};
      button.onRelease = {{&handler, "Pong"}};
      // The label is a child and so is drawn above its button: a press at the centre hits the
      // label first and reaches the button only by going up the parents.
      b.picture("label", {0, 0}, {5, 5}, &btn);  // hits go up to the button
      GameObject& other = b.picture("other", {50, 0}, {20, 20});
      b.dragScript(other);
      other.addButton().onClick = {{&handler, "Ping"}};
    });
  }
  std::vector<std::string> clicks;
  // Initialised when the fixture is constructed, before SetUp() runs, so screenOf() may not rely
  // on the scene that SetUp() boots.
  const glm::vec2 at = screenOf({0, 0});
};

// The release is about 5.7 px from the press, under the drag threshold and still on the button.
// The recorded position is that of the release, not of the press. Press and release both run Pong,
// hence the counts of 1 and then 2.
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
  // 40 px is well past the drag threshold but only about 4.2 units, while "btn" reaches 10 units
  // from its centre. Distance alone must not cost the click when no script above the hit takes
  // drags.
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
  // The second move returns to the press point and still counts: the threshold only guards the
  // start of a drag, not the moves after it.
  EXPECT_EQ(drags("other"), 2);
  EXPECT_TRUE(clicks.empty()) << "dragged, then released over its own button";
}

TEST_F(Buttons, DisabledButtonTakesNoPressClickOrRelease) {
  // Selecting the other button first gives the last check something to compare with: had "btn"
  // been selected despite being disabled, the name would have changed. That button has only a
  // click binding, so it adds no Pong, but its click must be cleared.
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

// The window's tap sound hears of a press at once, before the press's own bindings run.
TEST_F(Buttons, EachPressOnAButtonThatTakesItIsAnnounced) {
  // Writes into the same journal as the scripts, so the announcement and the Pong of the press
  // binding fall into one ordered list whose first two lines can be compared.
  struct Listener : PresentationListener {
    Journal* journal;
    explicit Listener(Journal& j) : journal(&j) {}
    void buttonPressed(const GameObject& button) override { journal->add("pressed " + button.name()); }
  } listener(journal);
  game->addListener(listener);
  press(screenOf({3, 3}));  // on the label, up to the button
  release(screenOf({3, 3}));
  press(screenOf({0, 40}));  // on nothing
  release(screenOf({0, 40}));
  find("btn").button()->setEnabled(false);
  press(at);
  release(at);
  // The button is enabled again after the removal, so the last press is one that would be
  // announced; the count staying at 1 shows that the removal took effect.
  game->removeListener(listener);
  find("btn").button()->setEnabled(true);
  press(at);
  EXPECT_EQ(journal.count("pressed btn"), 1) << "announced once, and only to a listener still there";
  ASSERT_GE(journal.lines.size(), 2u);
  EXPECT_EQ(journal.lines[0], "pressed btn");
  EXPECT_EQ(journal.lines[1], "handler:Pong");
}

// The name must outlive the click that used it: it is read again here after both taps are over.
TEST_F(Buttons, PressedControlNameIsWhatClickHandlersRead) {
  tap(at);
  tap(at);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(game->platform().ui.pressedControlName(), "btn");
}

// 120 reference pixels of a 1920-wide screen are 12.5 world units at the fixture's 200 across.
constexpr float kTouch = 120.0f;

class TouchAreas : public Pointer {
 protected:
  // Makes a 4 x 4 picture, reaching 2 units from its centre, whose touch area reaches 6.25 units.
  // Points between the two distances hit only through the area.
  static GameObject& small(SceneBuild& b, std::string name, glm::vec2 at, GameObject* parent = nullptr) {
    GameObject& o = b.picture(std::move(name), at, {4, 4}, parent);
    o.image()->touchSide = kTouch;
    return o;
  }
};

// The touch side is a size on the screen, so an object's scale must not shrink it: "halved" still
// reaches 50 + 6.25 = 56.25. A side that is already longer is kept: "turned" lies 40 wide, from
// -70 to -30, and gains only height. "flipped" shows x -4 to 0, so its area is centred on -2 and
// runs from -8.25 to 4.25.
TEST_F(TouchAreas, ASmallPictureIsTouchedAroundItAtEveryScaleAndTurn) {
  bootScene([](SceneBuild& b) {
    small(b, "plain", {0, 0});
    GameObject& half = b.object("half");
    half.setLocalScale({0.5f, 0.5f, 1.0f});
    small(b, "halved", {100, 0}, &half);  // world (50, 0), drawn 2 x 2
    GameObject& turned = small(b, "turned", {-50, 0});
    turned.image()->size = {4, 40};  // tall already: only its width grows
    turned.setLocalEulerAngles({0, 0, 90});
    GameObject& flipped = small(b, "flipped", {0, 30});
    flipped.image()->pivot = {0, 0};  // the area is centred on the picture, not the pivot
    flipped.setLocalEulerAngles({0, 180, 0});
  });
  struct Case {
    glm::vec2 world;
    const char* hit;
  };
  for (const Case c :
       {Case{{6.2f, 6.2f}, "plain"}, Case{{-6.2f, 0}, "plain"}, Case{{6.4f, 0}, "(none)"}, Case{{0, -6.4f}, "(none)"},
        Case{{56.2f, 0}, "halved"}, Case{{50, 6.4f}, "(none)"}, Case{{-69.9f, 0}, "turned"}, Case{{-71, 0}, "(none)"},
        Case{{-50, 6.2f}, "turned"}, Case{{-50, 6.4f}, "(none)"}, Case{{-2, 32}, "flipped"},
        Case{{-8.2f, 32}, "flipped"}, Case{{4.4f, 32}, "(none)"}})
    EXPECT_EQ(hitName(c.world), c.hit) << "at " << glm::to_string(c.world);
}

// Two rules are at work. A picture that can be dragged or clicked beats any touch area over it,
// whatever the drawing order: x = -4 lies in the egg's area but on the neighbour, which ends at
// -3. Against other pictures an area competes in drawing order, so it wins over the ground and
// loses to the sign. The rows are 20 units apart, so their areas do not meet.
TEST_F(TouchAreas, AnAreaNeverTakesAPressFromAPictureAFingerActsOn) {
  bootScene([](SceneBuild& b) {
    b.dragScript(b.picture("neighbour", {-8, 0}, {10, 10}));  // drawn below the egg
    b.dragScript(small(b, "egg", {0, 0}));
    GameObject& btn = b.picture("button", {8, 20}, {10, 10});
    btn.addButton();
    small(b, "egg on top", {0, 20});          // drawn above the button
    b.picture("ground", {0, -20}, {40, 10});  // a picture nothing acts on, below
    small(b, "egg over ground", {0, -20});
    small(b, "egg under sign", {0, -40});
    b.picture("sign", {0, -40}, {40, 10});  // a picture nothing acts on, above
  });
  EXPECT_EQ(hitName({-4, 0}), "neighbour") << "the neighbour's own picture, under the egg's area";
  EXPECT_EQ(hitName({-1.5f, 0}), "egg") << "the egg's own picture";
  EXPECT_EQ(hitName({-2.5f, 0}), "egg") << "its area, off every other picture";
  EXPECT_EQ(hitName({4, 20}), "button") << "a button's picture, under the area of an egg drawn above it";
  EXPECT_EQ(hitName({-4, 20}), "egg on top");
  EXPECT_EQ(hitName({5, -20}), "egg over ground") << "an area above a picture nothing acts on";
  EXPECT_EQ(hitName({5, -40}), "sign") << "a picture above the area covers it";
}

TEST_F(TouchAreas, WithoutATouchSideOnlyThePictureHits) {
  bootScene([](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {4, 4})); });
  EXPECT_EQ(hitName({1.9f, 0}), "prop");
  EXPECT_EQ(hitName({2.1f, 0}), "(none)");
}

TEST_F(TouchAreas, APressOnTheAreaDragsTheProp) {
  bootScene([](SceneBuild& b) { b.dragScript(small(b, "egg", {0, 0})); });
  // (5, 5) is off the picture, which ends at 2, but inside the area, which ends at 6.25, so the
  // drag can only have begun through the area.
  const glm::vec2 at = screenOf({5, 5});
  press(at);
  move(at + glm::vec2(20, 0));
  release(at + glm::vec2(20, 0));
  EXPECT_EQ(drags("egg"), 1);
  EXPECT_EQ(journal.count("egg:endDrag"), 1);
}

// A fish that wiggles, a rock 1 unit beside it, a boat that answers with a sound, a
// prop that drags and a button, both of which would wiggle too.
class TapAnswers : public Pointer {
 protected:
  void SetUp() override {
    bootScene([](SceneBuild& b) {
      GameObject& fish = b.picture("fish", {0, 0}, {10, 10});
      fish.image()->wiggleOnTap = true;
      fish.addCollider().size = {10, 10};
      fish.addBody().setGravityScale(0.0f);
      b.script(fish);  // notes contacts
      // The fin covers y from 4 to 8 and the fish ends at 5, so a tap at y = 6 touches only the
      // fin and has to be passed up to the fish.
      b.picture("fin", {0, 6}, {4, 4}, &fish);
      b.picture("rock", {11, 0}, {10, 10}).addCollider().size = {10, 10};
      GameObject& boat = b.picture("boat", {40, 0}, {10, 10});
      boat.addAudio().playOnTap = true;
      GameObject& prop = b.picture("prop", {-40, 0}, {10, 10});
      prop.image()->wiggleOnTap = true;
      b.dragScript(prop);
      GameObject& btn = b.picture("btn", {0, 30}, {10, 10});
      btn.image()->wiggleOnTap = true;
      btn.addButton();
    });
  }
  float offsetOf(const char* name) { return find(name).image()->drawnOffset.x; }
};

// The wiggle may only change the drawn offset. The offset is compared in each frame along with
// position, scale and active state, so a passing change to the real transform would show too, not
// just one left over at the end.
TEST_F(TapAnswers, ATapWigglesThePictureAndWhatItHoldsAsDrawnOnly) {
  const glm::vec3 before = find("fish").position();
  tap(screenOf({0, 6}));  // on the fin: the fish answers
  float widest = 0.0f;
  for (int i = 0; i < 27; ++i) {  // 0.45 s
    widest = std::max(widest, std::abs(offsetOf("fish")));
    EXPECT_EQ(offsetOf("fin"), offsetOf("fish")) << "the fin shakes with the fish";
    EXPECT_EQ(find("fish").position(), before) << "frame " << i;
    EXPECT_EQ(find("fish").localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(find("fish").activeSelf());
    game->frame(kFrame);
  }
  EXPECT_GT(widest, 0.7f) << "it visibly shook";
  // 14 pixels are about 1.46 units, more than the 1 unit gap to the rock, so a collider that
  // followed the picture could reach it. This is why the missing contact below means something.
  EXPECT_LE(widest, 14.0f / kPixelsPerUnit) << "by at most 14 reference pixels";
  EXPECT_EQ(offsetOf("fish"), 0.0f) << "and came to rest";
  EXPECT_EQ(offsetOf("fin"), 0.0f);
  EXPECT_EQ(journal.count("fish:contact rock"), 0) << "its collider never moved towards the rock";
  EXPECT_EQ(find("fish").position(), before);
}

TEST_F(TapAnswers, ATapPlaysTheSoundTheDataNames) {
  tap(screenOf({40, 0}));
  EXPECT_TRUE(find("boat").audio()->isPlaying());
  EXPECT_EQ(find("boat").audio()->timesPlayed(), 1);
  EXPECT_EQ(offsetOf("boat"), 0.0f) << "no wiggle asked for";
}

// Each part runs one more frame after the touch before reading the offset. The last part shows
// that one frame is enough for a wiggle to be seen, so the zeros before it are real refusals and
// not answers still to come.
TEST_F(TapAnswers, NoAnswerWhereARuleTakesTheTouchOrTheFingerLeaves) {
  const glm::vec2 prop = screenOf({-40, 0});
  press(prop);
  move(prop + glm::vec2(30, 0));
  release(prop + glm::vec2(30, 0));
  EXPECT_EQ(drags("prop"), 1);
  game->frame(kFrame);
  EXPECT_EQ(offsetOf("prop"), 0.0f) << "a drag is no tap";

  tap(screenOf({0, 30}));
  EXPECT_EQ(game->events().selectedName(), "btn");
  game->frame(kFrame);
  EXPECT_EQ(offsetOf("btn"), 0.0f) << "a button's click is its answer";

  press(screenOf({0, 0}));
  release(screenOf({0, -20}));
  game->frame(kFrame);
  EXPECT_EQ(offsetOf("fish"), 0.0f) << "let go off the fish";

  tap(prop);
  game->frame(kFrame);
  EXPECT_NE(offsetOf("prop"), 0.0f) << "a prop that drags still answers a plain tap";
  // Still the one drag call from the first part: the plain tap added none.
  EXPECT_EQ(journal.count("prop:drag"), 1);
}

}  // namespace
}  // namespace farm::testing
