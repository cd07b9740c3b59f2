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
  EXPECT_EQ(breaches(), std::vector<std::string>{"update of a Probe of no object of the loaded scene was about to run"});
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

}  // namespace
}  // namespace farm::testing
