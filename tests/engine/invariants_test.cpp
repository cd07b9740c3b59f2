// The checks the random player runs with: quiet on sound play, loud on each
// kind of breach, and a breach's handler is not run.
#include "engine/core/invariants.h"
#include "engine_fixture.h"

namespace farm::testing {
namespace {

GameOptions checked() {
  GameOptions o;
  o.checkInvariants = true;
  return o;
}

class InvariantChecks : public EngineTest {
 protected:
  const std::vector<std::string>& breaches() const { return game->invariants()->breaches(); }
};

TEST_F(InvariantChecks, PlayAcrossLoadsWithCallsAndDragsPending) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& prop = b.picture("prop", {0, 0}, {20, 20});
    DragProbe& p = b.dragScript(prop);
    p.onStart = [](Probe& self) { self.later("Ping", 0.5f); };
    p.onDragStep = [](Probe& self) {
      self.followPointer();
      self.load("A");  // leaves mid-drag, with a call pending
    };
  };
  boot("A", checked());
  const glm::vec2 at = screenOf({0, 0});
  for (int round = 0; round < 3; ++round) {
    game->pointerDown(at);
    game->pointerMove(at + glm::vec2(30, 0));
    frames(2);
    game->pointerUp(at);
    frames(40);
  }
  EXPECT_EQ(breaches(), std::vector<std::string>{});
  EXPECT_GE(journal.count("prop:Ping"), 1);
}

TEST_F(InvariantChecks, AHandlerOfNoObjectOfTheSceneIsABreachAndDoesNotRun) {
  provider.builders["A"] = [](SceneBuild& b) { b.object("here"); };
  boot("A", checked());
  Scene elsewhere("Gone");
  SceneBuild build{elsewhere, game->platform(), journal};
  Probe& stray = build.script(build.object("stray"));
  bool ran = false;
  game->guarded(stray, "update", [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(breaches(),
            std::vector<std::string>{"update of a Probe of no object of the loaded scene was about to run"});
}

TEST_F(InvariantChecks, SomethingThatFallsForeverIsABreach) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& ball = b.picture("ball", {0, 0}, {5, 5});
    ball.addCollider().size = {5, 5};
    ball.addBody();  // dynamic, full gravity, and no floor anywhere
    GameObject& floating = b.picture("balloon", {20, 0}, {5, 5});
    floating.addCollider().size = {5, 5};
    floating.addBody().setGravityScale(0.0f);
  };
  boot("A", checked());
  run(4.0f);
  EXPECT_EQ(breaches(), std::vector<std::string>{}) << "still in sight of the screen";
  run(4.0f);
  ASSERT_FALSE(breaches().empty());
  EXPECT_EQ(breaches().front().rfind("'ball' falls forever: ", 0), 0u) << breaches().front();
}

TEST_F(InvariantChecks, OffUnlessAsked) {
  provider.builders["A"] = [](SceneBuild& b) { b.object("here"); };
  boot("A");
  EXPECT_EQ(game->invariants(), nullptr);
}


// After a drag: what could be touched as it began can be touched once all is at rest.
class TouchAfterDrags : public InvariantChecks {
 protected:
  // "prop" follows the finger; "home" is a control drawn above it on the right.
  static GameObject& prop(SceneBuild& b, std::string name, glm::vec2 at) {
    GameObject& o = b.picture(std::move(name), at, {10, 10});
    DragProbe& p = b.dragScript(o);
    p.onDragStep = [](Probe& self) { self.followPointer(); };
    return o;
  }
  static void home(SceneBuild& b) { b.picture("home", {60, 0}, {30, 30}).addButton(); }
  void dragTo(glm::vec2 fromWorld, glm::vec2 toWorld) {
    game->pointerDown(screenOf(fromWorld));
    frames(1);
    game->pointerMove(screenOf(fromWorld + glm::vec2(3, 0)));
    frames(1);
    game->pointerMove(screenOf(toWorld));
    frames(1);
    game->pointerUp(screenOf(toWorld));
    frames(1);
  }
  void settle() {
    for (int i = 0; i < Invariants::kSettleFrames + 1 && game->invariants()->settling(); ++i) frames(1);
  }
};

TEST_F(TouchAfterDrags, APropLetGoUnderAControlIsABreachNamingBoth) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "hen", {-40, 0});
    home(b);
  };
  boot("A", checked());
  dragTo({-40, 0}, {60, 0});
  EXPECT_TRUE(game->invariants()->settling());
  settle();
  EXPECT_EQ(breaches(), std::vector<std::string>{
                            "'hen' could be touched as the drag of 'hen' began, and no finger can touch it once that "
                            "was let go and all came to rest: it is under 'home'"});
}

TEST_F(TouchAfterDrags, BesideAControlUnderAnotherPropOrHalfOffTheScreenIsNoBreach) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "hen", {-40, 0});
    prop(b, "big hen", {-60, 30}).image()->size = {20, 20};
    home(b);
  };
  for (glm::vec2 to : {glm::vec2(47, 0), glm::vec2(-60, 30), glm::vec2(100, -56.25f)}) {
    boot("A", checked());
    dragTo({-40, 0}, to);
    ASSERT_NEAR(find("hen").position().x, to.x, 1e-3f);
    settle();
    EXPECT_FALSE(game->invariants()->settling());
    EXPECT_EQ(breaches(), std::vector<std::string>{}) << to.x << ", " << to.y;
  }
}

// The back key held in the middle of a drag opens a popup over what is carried: its dim over the
// whole screen hides it only until the child closes the popup. A smaller picture that answers
// nothing hides it for good.
TEST_F(TouchAfterDrags, UnderAPopupOpenedDuringTheDragOnlyAWholeScreenDimIsNoBreach) {
  struct Case {
    const char* what;
    glm::vec2 dimSize;
    bool breach;
  };
  for (const Case& c :
       {Case{"a dim over the whole screen", {300, 200}, false}, Case{"a panel over the prop alone", {40, 40}, true}}) {
    provider.builders["A"] = [&c](SceneBuild& b) {
      GameObject& hen = prop(b, "hen", {-40, 0});
      GameObject* dim = &b.picture("dim", {0, 0}, c.dimSize);
      dim->setActive(false);
      // On the way, not as the drag begins: the popup comes over what was touchable then.
      static_cast<Probe*>(hen.scripts().front().get())->onDragStep = [dim](Probe& self) {
        self.followPointer();
        if (self.gameObject().position().x > -20) dim->setActive(true);
      };
    };
    boot("A", checked());
    dragTo({-40, 0}, {0, 0});
    settle();
    EXPECT_EQ(!breaches().empty(), c.breach) << c.what;
  }
}

// The check waits for rest: an egg let go falls onto the floor and, broken, goes a moment
// later (its own delayed call pending meanwhile); where it lies does not count then.
TEST_F(TouchAfterDrags, WaitsUntilAllIsAtRest) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& egg = prop(b, "egg", {-40, 30});
    egg.addCollider().size = {10, 10};
    egg.addBody();
    auto& drops = *static_cast<DragProbe*>(egg.scripts().front().get());
    drops.onEndDragStep = [](Probe& self) { self.later("Ping", 1.5f); };
    drops.onPing = [](Probe& self) { self.gameObject().setActive(false); };
    GameObject& floor = b.picture("floor", {0, -50}, {200, 10});
    floor.addCollider().size = {200, 10};
    floor.addBody().type = BodyType::Static;
    b.picture("shelf", {60, -40}, {30, 14}).addButton();  // drawn over the egg where it lands
  };
  boot("A", checked());
  dragTo({-40, 30}, {60, 30});
  frames(30);
  EXPECT_TRUE(game->invariants()->settling()) << "still falling";
  settle();
  EXPECT_EQ(breaches(), std::vector<std::string>{}) << "its own call was pending while it lay under the shelf";
  EXPECT_EQ(journal.count("egg:Ping"), 1);
  EXPECT_NEAR(find("egg").position().y, -39.85f, 0.1f) << "it fell onto the floor";

  // Without the call it would have been lost under the shelf.
  find("egg").setActive(true);
  find("egg").setPosition({-40, 30, 0});
  static_cast<DragProbe*>(find("egg").scripts().front().get())->onEndDragStep = nullptr;
  dragTo({-40, 30}, {60, 30});
  settle();
  ASSERT_EQ(breaches().size(), 1u);
  EXPECT_NE(breaches().front().find("it is under 'shelf'"), std::string::npos) << breaches().front();
}

TEST_F(TouchAfterDrags, SomethingStillSinkingOutOfSightWhenTheTimeIsUpIsABreach) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "sheep", {-40, 0});
    GameObject& wool = prop(b, "wool", {40, 0});
    static_cast<DragProbe*>(wool.scripts().front().get())->onUpdate = [](Probe& self) {
      GameObject& o = self.gameObject();
      o.setPosition(o.position() - glm::vec3(0, 0.5f, 0));  // a slow sink, never at rest
    };
  };
  boot("A", checked());
  dragTo({-40, 0}, {-20, 0});
  settle();
  EXPECT_EQ(breaches(), std::vector<std::string>{
                            "'wool' could be touched as the drag of 'sheep' began, and 300 frames after that was let "
                            "go it is still moving, out of sight"});
}

// A popup over it when the drag began: the drag did not hide it, the popup did.
TEST_F(TouchAfterDrags, WhatCouldNotBeTouchedAsTheDragBeganIsNotChecked) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "soap", {-40, 0});
    prop(b, "bucket", {40, 0});
    b.picture("dim", {40, 0}, {30, 30});
  };
  boot("A", checked());
  dragTo({-40, 0}, {-20, 10});
  settle();
  EXPECT_EQ(breaches(), std::vector<std::string>{});
}

TEST_F(TouchAfterDrags, ANewPressEndsTheLook) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "hen", {-40, 0});
    home(b);
  };
  boot("A", checked());
  dragTo({-40, 0}, {60, 0});
  game->pointerDown(screenOf({0, 40}));
  frames(1);
  EXPECT_FALSE(game->invariants()->settling());
  game->pointerUp(screenOf({0, 40}));
  frames(Invariants::kSettleFrames);
  EXPECT_EQ(breaches(), std::vector<std::string>{});
}

TEST_F(TouchAfterDrags, TheBackKeyEndsTheLookToo) {
  provider.builders["A"] = [](SceneBuild& b) {
    prop(b, "hen", {-40, 0});
    b.picture("exit question", {0, 0}, {200, 120}).setActive(false);
  };
  boot("A", checked());
  dragTo({-40, 0}, {-20, 0});
  game->setBackKey(true);
  find("exit question").setActive(true);  // as the scene's back-key handler does
  EXPECT_FALSE(game->invariants()->settling());
  frames(Invariants::kSettleFrames);
  EXPECT_EQ(breaches(), std::vector<std::string>{});
}

// Once a tap has settled, a button that shows answers wherever it shows.
TEST_F(TouchAfterDrags, AButtonPartlyUnderAPictureThatAnswersNothingIsABreach) {
  struct Case {
    const char* what;
    glm::vec2 coverAt, coverSize;
    bool coverIsButton;
    const char* breach;  // empty: none
  };
  const Case cases[] = {
      {"a bar over its lower part",
       {0, -18},
       {100, 20},
       false,
       "part of the button 'sky' lies under 'cover', which answers nothing, once 'tap me' was let go and all came "
       "to rest"},
      {"a popup over all of it", {0, 0}, {200, 120}, false, ""},
      {"another button beside it", {0, -18}, {100, 20}, true, ""},
  };
  for (const auto& c : cases) {
    provider.builders["A"] = [&c](SceneBuild& b) {
      b.picture("sky", {0, 0}, {30, 30}).addButton();
      b.picture("tap me", {-60, 40}, {10, 10}).addButton();
      GameObject& cover = b.picture("cover", c.coverAt, c.coverSize);
      if (c.coverIsButton) cover.addButton();
    };
    boot("A", checked());
    tap(screenOf({-60, 40}));
    settle();
    EXPECT_EQ(breaches(), *c.breach ? std::vector<std::string>{c.breach} : std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace farm::testing
