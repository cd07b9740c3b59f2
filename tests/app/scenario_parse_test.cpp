/*
 * Checks the scenario language from single words up to whole files. A line is cut into words, the
 * words become one step, and a text or a file on disk becomes a list of steps. A bad line handled
 * on its own throws ScenarioSyntaxError, while a whole text or file throws ScenarioParseError,
 * whose lines are finished messages starting with the file name. No scenario is played here. The
 * last test checks the table of commands itself.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <set>

#include <gtest/gtest.h>

#include "app/scenario.h"
#include "app/scenario_commands.h"

namespace farm {
namespace {

TEST(ScenarioWords, QuotedPartsStayInsideTheirWord) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Words keep their quotes, which lets the parser tell quoted text from a bare name: it refuses
  // expect scene MAINSCENE for lack of them. Text that touches a quoted part belongs to the same
  // word. A # right after the closing quote, as in "egg"#2, is therefore part of the selector,
  // while one after a space starts a comment.
  const Case cases[] = {
      {"scene \"Selection Scene\"", {"scene", "\"Selection Scene\""}},
      {"expect active \"soap\":CowScene.pipe2", {"expect", "active", "\"soap\":CowScene.pipe2"}},
      {"tap \"egg\"#2   # the second egg", {"tap", "\"egg\"#2"}},
      {"  # only a comment", {}},
      {"tap \"a # b\"", {"tap", "\"a # b\""}},
      {"drag \"x y\":C.f[3] to 1.5 -2", {"drag", "\"x y\":C.f[3]", "to", "1.5", "-2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitScenarioWords(c.line), c.words) << c.line;
}

TEST(ScenarioWords, UnclosedQuoteIsAnError) { EXPECT_THROW(splitScenarioWords("tap \"cow"), ScenarioSyntaxError); }

// Every spelling of the language, as scenarios of every scene use it.
TEST(ScenarioParse, EveryCommandParses) {
  // The list includes the optional endings: a position takes two or three numbers, a scale one or
  // three, and a screenshot may leave out its width and height.
  const char* lines[] = {
      "scene \"MAINSCENE\"",
      "android on",
      "android off",
      "tap \"playbtn\"",
      "press \"cow1\"",
      "release",
      "drag \"cow1\" to \"point\"",
      "drag \"cow1\" to 10 -20.5",
      "drag \"cow1\" by 5 5",
      "hold \"soap\":CowScene.soap3 to \"bubbles2\"",
      "hold \"soap\" to 1 2",
      "hold \"soap\" by -3 0",
      "move to \"limit2\"",
      "move to 3 4",
      "move by 1 1",
      "backkey down",
      "backkey up",
      "wait 2.5",
      "expect scene \"Selection Scene\"",
      "expect active MainScene.popup",
      "expect inactive CowScene.bubbles[5]",
      "expect position \"cow1\" 1 2",
      "expect position \"cow1\" 1 2 3",
      "expect localposition \"cow1\" 1 2 3",
      "expect scale \"cow1\" 1",
      "expect scale \"cow1\" 1 2 3",
      "expect rotation \"trimmer\" 0 0 -77.772",
      "expect alpha \"hook\":FishScene.hookfish[2] 255",
      "expect gravity \"egg\"#2 4",
      "expect touchable \"sheep2\"",
      "expect image on \"water pipe\"",
      "expect image off \"water pipe\"",
      "expect collider on \"grass\"",
      "expect button off \"fishbtn\"",
      "expect script on \"cow2\" CowScene",
      "expect animator on \"fan\"",
      "expect parent \"grass\" \"character1\"",
      "expect parent \"root\" none",
      "expect last \"sheep1\"",
      "expect playing \"shower\"",
      "expect stopped \"shower\"",
      "expect state \"fan\" \"run\"",
      "expect advert ShowInterstitialChain ShowSecondaryInterstitial",
      "expect advert none",
      "expect link developer",
      "expect link none",
      "expect quit",
      "expect log \"is empty\"",
      "expect log none",
      "screenshot \"cow.png\"",
      "screenshot \"cow.png\" 1280 800",
      "print \"egg\"#3",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_NO_THROW(parseScenarioStep(splitScenarioWords(line)));
  }
}

TEST(ScenarioParse, BadLinesAreRefused) {
  // Among the numbers, nan needs its own care: every ordering comparison with it is false, so a
  // test for "below zero or above the limit" would let it through.
  const char* lines[] = {
      "jump \"cow\"",            // unknown command
      "expect nothing \"cow\"",  // unknown expectation
      "tap",                     // missing selector
      "tap \"cow\" now",         // extra word
      "android maybe",
      "backkey sideways",
      "wait soon",
      "wait -1",
      "drag \"cow\" onto \"point\"",
      "drag \"cow\" to 1",  // a point needs X and Y
      "expect position \"cow\" 1",
      "expect rotation \"cow\" 1 2",
      "expect image \"cow\"",        // on|off missing
      "expect gravity \"egg\"",      // the scale missing
      "expect touchable \"egg\" 1",  // nothing may follow
      "expect link shop",            // no such role
      "expect advert",
      "expect scene MAINSCENE",  // the name is quoted text
      "tap \"cow\"#0",           // counts from 1
      "tap \"cow\":CowScene",    // a field needs Class.field
      "tap Cow.scene[",          // unclosed index
      "wait 1e9",                // would wrap to 0 frames
      "wait 1e30",
      "wait 30000000",  // hours
      "wait inf",
      "wait nan",
      "drag \"apple\" by -3e38 3e38",  // beyond the world, and inf on the way
      "drag \"apple\" to 20000 0",
      "move by 0 1e5",
      "screenshot \"../../x.png\"",  // out of the screenshots folder
      "screenshot \"/tmp/x.png\"",
      "screenshot \"a.png\" 100000 100000",
      "screenshot \"a.png\" 0 0",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // Both calls stand inside the macro, so the refusal may come from splitting the line or from
    // parsing its words.
    EXPECT_THROW(parseScenarioStep(splitScenarioWords(line)), ScenarioSyntaxError);
  }
}

TEST(ScenarioParse, EveryBadLineIsReportedWithItsNumber) {
  try {
    parseScenario("# a comment\nscene \"Demo\"\njump \"cow\"\n\nexpect active\ntap \"cow\"\n", "cow.scn");
    FAIL() << "expected a parse error";
  } catch (const ScenarioParseError& e) {
    ASSERT_EQ(e.lines().size(), 2u);
    EXPECT_EQ(e.lines()[0], "cow.scn:3: unknown command 'jump'");
    // Only the start is compared, which leaves the rest of the message free to change.
    EXPECT_EQ(e.lines()[1].rfind("cow.scn:5: missing object", 0), 0u) << e.lines()[1];
  }
}

TEST(ScenarioParse, StepsKeepTheirLineAndWhetherTheyAreActions) {
  const Scenario s = parseScenario("scene \"Demo\"\n\n  # note\nexpect active \"star\"\ntap \"apple\"\n", "d.scn");
  // An assertion that returns at once, because the lines below index the steps. The five lines of
  // text give three steps, numbered by their place in the file and not by their place in the list.
  ASSERT_EQ(s.steps.size(), 3u);
  EXPECT_EQ(s.steps[0].line, 1);
  EXPECT_EQ(s.steps[1].line, 4);
  EXPECT_EQ(s.steps[2].line, 5);
  // An expectation has this flag off and an action, such as the tap below, has it on.
  EXPECT_FALSE(s.steps[1].stopsOnFailure);
  EXPECT_TRUE(s.steps[2].stopsOnFailure);
}

TEST(ScenarioParse, FilesThatAreNoScenarioAreRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("farm_scn_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.scn") << "# nothing but a comment\n\n";
  // One byte over the limit. Being a single long comment, the file would also be refused for
  // having no steps, so it is the exact message below that shows the size was the reason.
  std::ofstream(dir / "big.scn") << std::string(kMaxScenarioBytes + 1, '#');
  // Reading /dev/zero never reaches an end, so the kind of file has to be settled before its
  // contents are read.
  const struct {
    std::string path, line;
  } cases[] = {
      {(dir / "empty.scn").string(), (dir / "empty.scn").string() + ": no steps (an empty scenario proves nothing)"},
      {dir.string(), dir.string() + ": not a regular file"},
      {"/dev/zero", "/dev/zero: not a regular file"},
      {(dir / "big.scn").string(), (dir / "big.scn").string() + ": larger than 1 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      readScenarioFile(c.path);
      // ADD_FAILURE lets the loop go on, where FAIL would return from the test, skipping the other
      // cases and the removal of the folder at the end.
      ADD_FAILURE() << "expected the file to be refused";
    } catch (const ScenarioParseError& e) {
      // Comparing the whole list also proves that there is exactly one message.
      EXPECT_EQ(e.lines(), std::vector<std::string>{c.line});
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(ScenarioParse, MissingFileSaysSo) {
  try {
    readScenarioFile("/nonexistent/x.scn");
    FAIL();
  } catch (const ScenarioParseError& e) {
    // A path that does not exist gets a message of its own, apart from the "not a regular file"
    // given for a folder or a device.
    EXPECT_EQ(e.lines().front(), "/nonexistent/x.scn: cannot open the scenario file");
  }
}

}  // namespace
}  // namespace farm

namespace farm {
namespace {

TEST(ScenarioCommands, EachNameOnceAndItsUsageStartsWithIt) {
  std::set<std::string_view> names;
  for (const auto& c : scenarioCommands()) {
    // insert gives false in second when the name is already in the set, so a repeated command is
    // reported by name.
    EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
    // substr stops at the end of the text, so a usage shorter than the name fails the comparison
    // and does not throw.
    EXPECT_EQ(c.usage.substr(0, c.name.size()), c.name);
  }
}

}  // namespace
}  // namespace farm
