// A window sleeps while the game is at rest: Game::atRest says when the next frame, with no
// input and no delayed call due, would change nothing, and restFor lets the time pass.
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine/events/event_system.h"

namespace farm::testing {
namespace {

class Stillness : public EngineTest {};

// Frames until the game is at rest, at most `limit` seconds of them; the game seconds it took.
float secondsUntilRest(Game& game, float limit) {
  float t = 0.0f;
  while (!game.atRest() && t < limit) {
    game.frame(1.0f / 60.0f);
    t += 1.0f / 60.0f;
  }
  return t;
}

TEST_F(Stillness, APlainSceneRestsOnceItsScriptsHaveStarted) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.picture("sign", {0, 0}, {10, 10})); };
  boot("A");
  EXPECT_FALSE(game->atRest()) << "its script has not started";
  game->frame(kFrame);
  EXPECT_TRUE(game->atRest());
  EXPECT_EQ(game->secondsToNextCall(), std::nullopt);
}

// Each thing that moves by itself keeps the game awake while it moves, and no longer.
struct Mover {
  const char* what;
  std::function<void(SceneBuild&)> build;
  float restsAfter;  // game seconds, give or take two frames
};

AnimationState slideFor(float seconds, bool loop) {
  AnimationState s{"go", seconds, loop, {}};
  s.tracks.push_back({"", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {seconds, {10, 0, 0}}}});
  return s;
}

const std::vector<Mover> kMovers{
    {"a clip of one second",
     [](SceneBuild& b) {
       Animator& a = b.picture("logo", {0, 0}, {10, 10}).addAnimator();
       a.controller = std::make_shared<const AnimatorController>(AnimatorController{"go", {slideFor(1.0f, false)}});
       a.startFromData(true);
     },
     1.0f},
    {"a burst of particles living half a second",
     [](SceneBuild& b) {
       ParticleEmitter& e = b.object("sparks").addParticles();
       e.settings.lifetime = 0.5f;
       e.play();
     },
     0.5f},
    {"a stream of particles over a second, each living a quarter",
     [](SceneBuild& b) {
       ParticleEmitter& e = b.object("sparks").addParticles();
       e.settings.duration = 1.0f;
       e.settings.lifetime = 0.25f;
       e.play();
     },
     1.25f},
};

TEST_F(Stillness, WhatMovesByItselfKeepsTheGameAwakeUntilItStops) {
  for (const Mover& mover : kMovers) {
    SCOPED_TRACE(mover.what);
    provider.builders["A"] = mover.build;
    boot("A");
    game->frame(kFrame);
    EXPECT_FALSE(game->atRest());
    EXPECT_NEAR(secondsUntilRest(*game, 10.0f), mover.restsAfter, 2.5f * kFrame);
  }
}

TEST_F(Stillness, AFallingPropKeepsTheGameAwakeUntilItLies) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& floor = b.object("floor");
    floor.setLocalPosition({0.0f, -30.0f, 0.0f});
    floor.addCollider().size = {100, 10};
    GameObject& prop = b.picture("prop", {0, 20}, {10, 10});
    prop.addCollider().size = {10, 10};
    prop.addBody();
  };
  boot("A");
  game->frame(kFrame);
  EXPECT_FALSE(game->atRest()) << "falling";
  const float rested = secondsUntilRest(*game, 10.0f);
  EXPECT_GT(rested, 0.5f) << "it falls 45 units first";
  EXPECT_LT(rested, 10.0f) << "it never came to rest on the floor";
  EXPECT_NEAR(find("prop").position().y, -20.0f, 0.5f) << "lying on the floor";
  const glm::vec3 lying = find("prop").position();
  frames(30);
  EXPECT_TRUE(game->atRest()) << "and it stays at rest";
  EXPECT_EQ(find("prop").position(), lying) << "without creeping";
}

TEST_F(Stillness, ALoopingClipNeverRestsAndAnEndedOneDoes) {
  provider.builders["A"] = [](SceneBuild& b) {
    Animator& a = b.picture("fish", {0, 0}, {10, 10}).addAnimator();
    a.controller = std::make_shared<const AnimatorController>(AnimatorController{"go", {slideFor(1.0f, true)}});
    a.startFromData(true);
  };
  boot("A");
  run(5.0f);
  EXPECT_FALSE(game->atRest());
  find("fish").animator()->setEnabled(false);
  EXPECT_TRUE(game->atRest()) << "a disabled animator holds its pose";
}

TEST_F(Stillness, InputALoadOrADragInProgressIsNoRest) {
  provider.builders["A"] = [](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); };
  provider.builders["B"] = [](SceneBuild& b) { b.object("empty"); };
  boot("A");
  game->frame(kFrame);
  ASSERT_TRUE(game->atRest());
  game->pointerDown({960, 540});
  EXPECT_FALSE(game->atRest()) << "a press waits for the next frame";
  game->pointerMove({1000, 540});
  game->frame(kFrame);
  ASSERT_TRUE(game->events().dragging());
  EXPECT_FALSE(game->atRest()) << "a finger holds the prop";
  game->pointerUp({1000, 540});
  game->frame(kFrame);
  EXPECT_TRUE(game->atRest());
  game->platform().scenes.loadScene("B");
  EXPECT_FALSE(game->atRest()) << "a load waits for the next frame";
  frames(2);
  EXPECT_TRUE(game->atRest());
}

// A sleep of any length passes as that much game time: the delayed call runs on the frame that
// reaches its due time, never earlier.
TEST_F(Stillness, RestingKeepsDelayedCallsOnTime) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("clock")).onStart = [](Probe& p) { p.later("Pong", 5.0f); };
  };
  boot("A");
  game->frame(kFrame);
  ASSERT_TRUE(game->atRest()) << "a call waiting is no movement";
  const std::optional<double> wait = game->secondsToNextCall();
  ASSERT_TRUE(wait.has_value());
  EXPECT_NEAR(*wait, 5.0, 1e-3) << "asked for in the frame that has just run";
  // A sleep, then the frame that wakes: together the time asked for, less a tenth of a second.
  game->restFor(*wait - 0.1 - kFrame);
  game->frame(kFrame);
  EXPECT_EQ(journal.count("clock:Pong"), 0) << "due 0.1 s later";
  game->restFor(0.1 - kFrame);
  game->frame(kFrame);
  EXPECT_EQ(journal.count("clock:Pong"), 1);
  EXPECT_NEAR(game->time(), 5.0f + kFrame, 1e-3f);
  EXPECT_EQ(game->secondsToNextCall(), std::nullopt);
}

}  // namespace
}  // namespace farm::testing
