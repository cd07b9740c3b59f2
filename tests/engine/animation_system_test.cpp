/*
 * Drives an AnimationSystem by hand over a three-object scene and checks the poses its tracks
 * write to transforms and images. A test builds states in code, installs them as a controller,
 * calls startFromData and then steps time, reading the pose back after the steps. The controller
 * has to be in place before startFromData, since that call enters the start state. Because the
 * slide state moves at a steady rate, a position also tells how long a state has been running.
 */
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/anim/animation_system.h"

namespace farm {
namespace {

// An animator on "rig" with a child "arm/hand" and clips built per test.
class Animation : public ::testing::Test {
 protected:
  // The image on the hand is there for the Alpha track, which writes to its colour.
  Animation() {
    rig.addAnimator();
    hand.addImage();
  }
  Animator& animator() { return *rig.animator(); }
  void use(AnimatorController controller) {
    animator().controller = std::make_shared<const AnimatorController>(std::move(controller));
  }
  // Moves x by 5 and y by 10 a second for 2 s, so 0.5 s into the state reads (2.5, 5, 0) and 1 s
  // reads (5, 10, 0). An empty target means the animator's own object.
  static AnimationState slide(std::string name, bool loop, std::string target = "") {
    AnimationState s{std::move(name), 2.0f, loop, {}};
    s.tracks.push_back({std::move(target), AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {2.0f, {10, 20, 0}}}});
    return s;
  }
  void step(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) system.update(seconds);
  }

  // Declaration order matters: the three references are bound to objects that the scene creates,
  // and the system takes the scene and writes to the log.
  Scene scene{"S"};
  GameObject& rig = scene.create("rig");
  GameObject& arm = scene.create("arm", &rig);
  GameObject& hand = scene.create("hand", &arm);
  std::vector<std::string> log;
  AnimationSystem system{scene, [this](const std::string& l) { log.push_back(l); }};
};

TEST_F(Animation, SamplesLinearlyBetweenKeys) {
  AnimationState s{"go", 4.0f, false, {}};
  // The keys cover only 1 s to 3 s of a 4 s state, so the cases at 0.5 s and 3.5 s check that the
  // nearest key's value holds outside them. At 1.5 s a quarter of the span has passed, giving
  // (2.5, 5, 0).
  s.tracks.push_back({"", AnimatedProperty::Position, {{1.0f, {0, 0, 0}}, {3.0f, {10, 20, 0}}}});
  use({"go", {s}});
  animator().startFromData(true);
  struct Case {
    float time;
    glm::vec3 expected;
  };
  float at = 0.0f;
  for (const Case c :
       {Case{0.5f, {0, 0, 0}}, Case{1.5f, {2.5f, 5, 0}}, Case{2.0f, {5, 10, 0}}, Case{3.5f, {10, 20, 0}}}) {
    // The system takes elapsed time, so each step is the gap from the previous case.
    step(c.time - at);
    at = c.time;
    EXPECT_EQ(rig.localPosition(), c.expected) << "at " << c.time << " s, got " << glm::to_string(rig.localPosition());
  }
}

TEST_F(Animation, LoopWrapsAndOnceHoldsTheLastPose) {
  use({"loop", {slide("loop", true), slide("once", false)}});
  animator().startFromData(true);
  step(2.5f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(2.5f, 5, 0)) << "loop wraps by its length";
  animator().play("once");
  // The step overshoots the 2 s state by 3 s, and the pose must stop at the last key.
  step(5.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(10, 20, 0));
  step(1.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(10, 20, 0));
}

TEST_F(Animation, TracksReachTargetsByPathAndEveryProperty) {
  AnimationState s{"all", 1.0f, false, {}};
  s.tracks.push_back({"arm", AnimatedProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}});
  s.tracks.push_back({"arm", AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 90}}}});
  s.tracks.push_back({"arm/hand", AnimatedProperty::Alpha, {{0, {0, 0, 0}}, {1, {255, 0, 0}}}});
  // A blend would give about 0.33 at 0.5 s; as a step the first key holds until 0.75 s, which the
  // second step passes at 0.8 s.
  s.tracks.push_back({"arm/hand", AnimatedProperty::Active, {{0, {1, 0, 0}}, {0.75f, {0, 0, 0}}}});
  use({"all", {s}});
  animator().startFromData(true);
  step(0.5f);
  EXPECT_EQ(arm.localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(arm.localEulerAngles(), glm::vec3(0, 0, 45));
  // Halfway from 0 to 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(hand.image()->color().a, 128);
  EXPECT_TRUE(hand.activeSelf()) << "active is a step, not a blend";
  step(0.3f);
  EXPECT_FALSE(hand.activeSelf());
}

TEST_F(Animation, EnablingRestartsTheStartStateAndDisablingHoldsThePose) {
  use({"loop", {slide("loop", true), slide("once", false)}});
  animator().startFromData(false);
  step(1.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(0)) << "an animator off in scene data does nothing";
  animator().setEnabled(true);
  animator().play("once");
  step(1.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(5, 10, 0));
  animator().setEnabled(false);
  step(1.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(5, 10, 0)) << "held";
  EXPECT_EQ(animator().currentState(), "once");
  animator().setEnabled(true);
  EXPECT_EQ(animator().currentState(), "loop") << "enabling runs the start state";
  step(0.5f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(2.5f, 5, 0)) << "from its beginning";
  // One for each of the two enablings; starting from data while off counts as none.
  EXPECT_EQ(animator().timesPlayed("loop"), 2);
}

TEST_F(Animation, SwitchedOffObjectHoldsItsPose) {
  use({"loop", {slide("loop", true)}});
  animator().startFromData(true);
  step(0.5f);
  rig.setActive(false);
  step(1.0f);
  EXPECT_EQ(rig.localPosition(), glm::vec3(2.5f, 5, 0));
  EXPECT_FLOAT_EQ(animator().stateTime(), 0.5f) << "its clock stops too";
}

// The character bar plays its opening again each time it is switched back on.
TEST_F(Animation, SwitchedBackOnStartsOverFromTheStartState) {
  use({"loop", {slide("loop", true), slide("down", false)}});
  animator().startFromData(true);
  step(0.5f);
  animator().play("down");
  step(1.0f);
  rig.setActive(false);
  step(1.0f);
  rig.setActive(true);
  // Had "down" carried on from its first second, this would read (7.5, 15, 0).
  step(0.5f);
  EXPECT_EQ(animator().currentState(), "loop");
  EXPECT_EQ(rig.localPosition(), glm::vec3(2.5f, 5, 0)) << "half a second into the start state";
}

// A script that switches an object on and then plays a state on it gets that state.
TEST_F(Animation, SwitchedOnAndPlayedInOneGoPlaysThatState) {
  use({"loop", {slide("loop", true), slide("2", false)}});
  animator().startFromData(true);
  step(0.5f);
  rig.setActive(false);
  step(1.0f);
  rig.setActive(true);
  // Played before the next step, so the restart caused by switching on must not replace the
  // requested state.
  animator().play("2");
  step(0.5f);
  EXPECT_EQ(animator().currentState(), "2");
  EXPECT_EQ(rig.localPosition(), glm::vec3(2.5f, 5, 0));
  rig.setActive(false);
  step(0.5f);
  rig.setActive(true);
  step(0.5f);
  EXPECT_EQ(animator().currentState(), "loop") << "switched on alone, it starts over again";
}

TEST_F(Animation, UnknownStateDoesNothingAndLogsOnce) {
  use({"loop", {slide("loop", true)}});
  animator().startFromData(true);
  animator().play("Nope");
  // The hand-set position shows that the loop stops writing once an unknown state is asked for;
  // after 0.3 s it would have put the rig at (1.5, 3, 0).
  rig.setLocalPosition({7, 7, 7});
  step(0.1f, 3);
  EXPECT_EQ(rig.localPosition(), glm::vec3(7, 7, 7));
  ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "animator on 'rig' has no state 'Nope'");
}

}  // namespace
}  // namespace farm
