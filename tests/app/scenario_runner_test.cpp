/*
 * Plays short scenario scripts on a small stage scene and checks what the runner reports:
 * failures, steps run, whether it stopped, the exit code and the printed lines. Stage::play takes
 * the script text and leaves the report in stage.out and the game's log in stage.log, so both are
 * read after it. The tests turn on one division: an expectation that does not hold is counted and
 * the script goes on, while an action that cannot be done, or a scene that does not load, ends the
 * run. One test builds the environment by hand to read the game clock.
 */
#include <gtest/gtest.h>

#include "app/stage_fixture.h"

namespace farm {
namespace {

using testing::Stage;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One scenario line played on a fresh stage, and the fault it prints.
struct LineCase {
  const char* line;
  const char* message;  // empty: it holds
};

// Each line fails once with its message on line 1, or holds.
template <std::size_t N>
void expectEachLine(const LineCase (&cases)[N]) {
  // A stage of its own keeps one line's effects from the next, and makes the line the first of its
  // script, as the "stage.scn:1: " prefix below needs.
  for (const LineCase& c : cases) {
    Stage stage;
    const ScenarioResult r = stage.play(std::string(c.line) + "\n");
    const std::string out = stage.out.str();
    // An empty message starts with the terminating zero, so it asks for 0 failures; one with text
    // asks for exactly 1.
    EXPECT_EQ(r.failures, *c.message ? 1 : 0) << c.line << "\n" << out;
    if (*c.message) {
      // The closing line break pins the end of the message: a longer one that merely begins with
      // the expected words does not pass.
      EXPECT_TRUE(contains(out, std::string("stage.scn:1: ") + c.message + "\n")) << c.line << "\n" << out;
    }
  }
}

// The script opens with a blank line, which is no step: 25 lines follow and 25 steps are reported.
// An advert, link or log record is used up by the expectation that matches it, so "none" holds
// right after. Quitting is only recorded, which is why the tap on "empty" after it still works.
TEST(ScenarioRunner, PlaysInputTimeAndPhysicsThroughTheRealGame) {
  Stage stage;
  const ScenarioResult r = stage.play(R"(
expect scene "Stage"
expect inactive "flag"
expect rotation "goal" 0 0 282.228
drag "prop" to "goal"
expect active "flag"
expect inactive "later"
wait 1
expect active "later"
expect position "prop":StageProp.items[1] 41.667 0
expect position StageProp.items[1] 41.667 0
expect position "twin"#2 83.333 -20.833
expect parent "twin"#1 "holder"
expect parent "root" none
expect last "broken"
tap "ad"
expect advert ShowInterstitial
expect advert none
tap "link"
expect link developer
expect link none
tap "quit"
expect quit
tap "empty"
expect log "field 'missing' is empty"
expect log none
)");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.exitCode(), 0);
  EXPECT_TRUE(contains(stage.out.str(), "stage.scn: all 25 steps hold")) << stage.out.str();
}

TEST(ScenarioRunner, FailedExpectationPrintsLineExpectedAndActualAndGoesOn) {
  Stage stage;
  const ScenarioResult r = stage.play(
      "expect active \"flag\"\n"
      "expect inactive \"flag\"\n"
      "expect position \"goal\" 1 2\n"
      "expect rotation \"goal\" 0 0 77.772\n"
      "expect active \"ghost\"\n");
  const std::string out = stage.out.str();
  EXPECT_EQ(r.failures, 4) << out;
  EXPECT_EQ(r.exitCode(), 1);
  EXPECT_FALSE(r.stopped);
  EXPECT_TRUE(contains(out, "stage.scn:1: expected \"flag\" active, got inactive\n")) << out;
  EXPECT_FALSE(contains(out, "stage.scn:2:")) << out;
  EXPECT_TRUE(contains(out, "stage.scn:3: expected position of \"goal\" (1, 2), got (41.667, 0)\n")) << out;
  EXPECT_TRUE(contains(out, "stage.scn:4: expected rotation of \"goal\" (0, 0, 77.772), got (0, 0, -77.772)\n")) << out;
  EXPECT_TRUE(contains(out, "stage.scn:5: no object \"ghost\" in scene \"Stage\"\n")) << out;
}

// An action that cannot be done ends the run: nothing after it would mean anything.
TEST(ScenarioRunner, ActingOnWhatTheChildCannotTouchFailsAndStops) {
  struct Case {
    const char* action;
    const char* message;
  };
  // The messages give the full path of an object the script named in short, and name what is in
  // the way: the parent that is off for "inner", the covering object for "under". The unknown
  // "ghost" ends the run here, though in an expectation it only counts as a failure.
  const Case cases[] = {
      {"tap \"off\"", "stage.scn:1: cannot tap \"root/off\": it is switched off"},
      {"press \"inner\"", "stage.scn:1: cannot press \"root/box/inner\": \"root/box\" is switched off"},
      {"drag \"under\" to \"goal\"",
       "stage.scn:1: cannot drag \"root/under\": it is hidden under \"root/cover\" where the pointer lands"},
      {"hold \"twin\"#1 by 5 5", "stage.scn:1: cannot hold \"root/holder/twin\": nothing the pointer can hit"},
      {"tap \"away\"", "stage.scn:1: cannot tap \"root/away\": it is off the screen"},
      {"tap \"ghost\"", "stage.scn:1: no object \"ghost\" in scene \"Stage\""},
      {"release", "stage.scn:1: the pointer is not down"},
  };
  for (const auto& c : cases) {
    Stage stage;
    // "flag" starts inactive, so the second line would fail as well if it were reached. One step
    // in the result shows that it was not, and that the failed action itself is counted.
    const ScenarioResult r = stage.play(std::string(c.action) + "\nexpect active \"flag\"\n");
    const std::string out = stage.out.str();
    EXPECT_TRUE(contains(out, c.message)) << c.action << "\n" << out;
    EXPECT_TRUE(r.stopped) << c.action;
    EXPECT_EQ(r.steps, 1) << c.action;
    EXPECT_EQ(r.exitCode(), 1) << c.action;
  }
}

// "peek" lies under "cover" but for a strip along its bottom edge: a finger takes it
// there, nearest its middle, and so does the runner.
TEST(ScenarioRunner, APressLandsOnWhatShowsOfAnObjectWhoseMiddleIsCovered) {
  Stage stage;
  // A press on the covered middle would meet "cover" and end the run, as it does for "under", so
  // the new position also proves where the press landed.
  const ScenarioResult r = stage.play(
      "expect touchable \"peek\"\n"
      "drag \"peek\" by 0 -30\n"
      "expect position \"peek\" -62.5 -9.297\n"
      "expect touchable \"peek\"\n");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
  EXPECT_FALSE(r.stopped);
}

TEST(ScenarioRunner, TouchableAndGravityExpectations) {
  // A failed line quotes the selector as written, with its #1, but names a blocking object by its
  // path. "goal" has no rigid body, and that fails even when the expected scale is 0: a missing
  // body is not read as zero gravity.
  const LineCase cases[] = {
      {"expect touchable \"prop\"", ""},
      {"expect touchable \"icon\"", ""},
      {"expect touchable \"broken\"", ""},
      {"expect touchable \"under\"",
       "expected \"under\" touchable, got it is hidden under \"root/cover\" where the pointer lands"},
      {"expect touchable \"away\"", "expected \"away\" touchable, got it is off the screen"},
      {"expect touchable \"inner\"", "expected \"inner\" touchable, got \"root/box\" is switched off"},
      {"expect touchable \"twin\"#1", "expected \"twin\"#1 touchable, got nothing the pointer can hit is on it"},
      {"expect gravity \"prop\" 0", ""},
      {"expect gravity \"prop\" 1", "expected gravity scale of \"prop\" 1, got 0"},
      {"expect gravity \"goal\" 0", "\"root/goal\" has no rigid body"},
  };
  expectEachLine(cases);
}

// Each kind of component a script switches has its on/off check; a missing component is named by its kind.
TEST(ScenarioRunner, ComponentExpectationsNameTheKindTheyLookFor) {
  // A missing component is a different fault from one that is switched off, so "got off" must not
  // be printed for it. Both the animator switch and the animator state look for the same component
  // and give the same message.
  const LineCase cases[] = {
      {"expect image on \"goal\"", ""},
      {"expect image off \"goal\"", "expected image of \"goal\" off, got on"},
      {"expect collider on \"prop\"", ""},
      {"expect collider on \"flag\"", "\"root/flag\" has no collider"},
      {"expect button on \"ad\"", ""},
      {"expect button off \"ad\"", "expected button of \"ad\" off, got on"},
      {"expect animator on \"goal\"", "\"root/goal\" has no animator"},
      {"expect state \"goal\" \"shake\"", "\"root/goal\" has no animator"},
      {"expect alpha \"holder\" 255", "\"root/holder\" has no image"},
      {"expect alpha \"goal\" 255", ""},
      {"expect playing \"goal\"", "\"root/goal\" has no audio source"},
  };
  expectEachLine(cases);
}

TEST(ScenarioRunner, TappingAChildPartReachesItsButton) {
  Stage stage;
  // "broken" is covered by its own icon; the click still goes to the button,
  // which asks for a scene whose data is broken: the game stays and says why.
  const ScenarioResult r = stage.play(
      "tap \"broken\"\n"
      "wait 0.1\n"
      "expect scene \"Stage\"\n"
      "expect log \"NoSuchClass\"\n"
      "expect active \"prop\"\n");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
  // The script's own log expectation has already matched by now; the stream still holds the whole
  // text.
  EXPECT_TRUE(contains(stage.log.str(), "NoSuchClass")) << stage.log.str();
  EXPECT_TRUE(contains(stage.log.str(), "nowhere")) << "every fault of the file, not only the first\n"
                                                    << stage.log.str();
}

TEST(ScenarioRunner, DragFollowsInSmallStepsAndHoldKeepsThePointerDown) {
  Stage stage;
  // "prop" starts at x -62.5, so 20 to the right gives -42.5. The pointer stays down after the
  // hold, and the move counts from where it is: x keeps -42.5 and y becomes 10. Released there,
  // far from the goal at 41.667, it leaves "flag" inactive.
  const ScenarioResult r = stage.play(
      "hold \"prop\" by 20 0\n"
      "expect position \"prop\" -42.5 0\n"
      "move by 0 10\n"
      "expect position \"prop\" -42.5 10\n"
      "release\n"
      "expect inactive \"flag\"\n");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
}

TEST(ScenarioRunner, DelayedCallsRunOnGameTime) {
  Stage stage;
  // The two checks stand 0.95 s and 1.05 s after the tap, so the delayed call must come between
  // them, with no real time waited for.
  const ScenarioResult r = stage.play(
      "tap \"timer\"\n"
      "wait 0.95\n"
      "expect inactive \"later\"\n"
      "wait 0.1\n"
      "expect active \"later\"\n");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
}

TEST(ScenarioRunner, SceneStartsFreshWithNoRecordsLeft) {
  Stage stage;
  // The first three lines leave a changed flag, a moved prop, an advert and a link that no
  // expectation has used up. Without them the checks after the reload would hold on any stage.
  const ScenarioResult r = stage.play(
      "drag \"prop\" to \"goal\"\n"
      "tap \"ad\"\n"
      "tap \"link\"\n"
      "scene \"Stage\"\n"
      "expect inactive \"flag\"\n"
      "expect position \"prop\" -62.5 0 0\n"
      "expect advert none\n"
      "expect link none\n");
  EXPECT_EQ(r.failures, 0) << stage.out.str();
}

TEST(ScenarioRunner, BrokenSceneListsEveryFaultAndStops) {
  Stage stage;
  // The fault is reported on the line that asks for the scene, and both faults of its data must be
  // listed, not just the first one met.
  const ScenarioResult r = stage.play("scene \"Broken\"\nexpect scene \"Broken\"\n");
  const std::string out = stage.out.str();
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(contains(out, "stage.scn:1: scene \"Broken\" does not load:")) << out;
  EXPECT_TRUE(contains(out, "NoSuchClass")) << out;
  EXPECT_TRUE(contains(out, "nowhere")) << out;
}

TEST(ScenarioRunner, ScreenshotWithoutPicturesIsNoFailure) {
  Stage stage;
  const ScenarioResult r = stage.play("screenshot \"stage.png\"\n");
  // A picture that cannot be taken is mentioned in the output but must not turn the result into a
  // failure.
  EXPECT_EQ(r.failures, 0);
  EXPECT_TRUE(contains(stage.out.str(), "skipped")) << stage.out.str();
}

TEST(ScenarioRunner, WaitRunsSixtyFramesASecond) {
  HeadlessSystem system;
  AdLayer ads;
  SceneLoader loader(testing::fixturesDir(), testing::assetsDir(), testing::stageRegistry());
  ScenarioEnvironment env(loader, ads, system);
  env.firstScene = "Stage";
  std::ostringstream out, log;
  ScenarioContext context(env, out, log);
  // The steps are run one by one because the clock has to be read from the context afterwards. At
  // 60 frames a second 0.004 s is 0.24 of a frame and 0.009 s is 0.54; dropping fractions would
  // give 31 frames in all instead of 32.
  for (const ScenarioStep& step : parseScenario("wait 0.5\nwait 0.004\nwait 0.009\n", "t.scn").steps) step.run(context);
  // The scene's own first frame, then 0.5 s as 30 frames, 0.004 as none and 0.009 as one.
  EXPECT_NEAR(context.game().time(), 32.0f / 60.0f, 1e-4f);
}

TEST(ScenarioRunner, AMoveLongerThanAFingerGoesStopsAtOnce) {
  Stage stage;
  // The distance is written in scene units but the limit is in pixels, so 9000 is over 20000 only
  // once converted.
  const ScenarioResult r = stage.play("drag \"prop\" by 9000 0\nexpect active \"flag\"\n");
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(contains(stage.out.str(), "pixels is longer than a finger goes (at most 20000)")) << stage.out.str();
}

}  // namespace
}  // namespace farm

namespace farm {
namespace {

TEST(ScenarioRunner, AFirstSceneThatDoesNotLoadStopsEvenAnExpectation) {
  testing::Stage stage;
  const ScenarioResult r = stage.play("android on\nexpect scene \"Broken\"\nexpect active \"x\"\n", "Broken");
  EXPECT_EQ(r.failures, 1) << stage.out.str();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.steps, 2);
  EXPECT_TRUE(contains(stage.out.str(), "stage.scn:2: scene \"Broken\" does not load:")) << stage.out.str();
}

}  // namespace
}  // namespace farm
