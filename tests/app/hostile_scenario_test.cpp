// Scenario files whose lines are each within bounds while the whole would play
// for hours or take screenshots without end: refused before they play, with one
// line; and a run that goes past its game time as it plays is stopped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scenario.h"
#include "app/stage_fixture.h"

namespace farm {
namespace {

std::string repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

TEST(HostileScenario, AFileThatWouldPlayForHoursIsRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string line;  // the one ScenarioParseError line
  };
  const std::vector<Case> cases{
      {"four long waits", repeat("wait 600\n", 4), "t.scn: plays at least 2400 s of game time (at most 1800)"},
      {"a megabyte of long waits", repeat("wait 600\n", 100000),
       "t.scn: plays at least 60000000 s of game time (at most 1800)"},
      {"a hundred and eight thousand taps and more", repeat("tap \"a\"\n", 110000),
       "t.scn: plays at least 1833 s of game time (at most 1800)"},
      {"five hundred and one small screenshots", repeat("screenshot \"a.png\" 16 16\n", 501),
       "t.scn: takes 501 screenshots (at most 500)"},
      {"thirty of the largest screenshots", repeat("screenshot \"a.png\" 8192 8192\n", 30),
       "t.scn: asks for 2013 million screenshot pixels (at most 207 million)"},
      {"a hundred and one full-size screenshots", repeat("screenshot \"a.png\"\n", 101),
       "t.scn: asks for 209 million screenshot pixels (at most 207 million)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      parseScenario(c.text, "t.scn");
      ADD_FAILURE() << "accepted";
    } catch (const ScenarioParseError& e) {
      EXPECT_EQ(e.lines(), std::vector<std::string>{c.line});
    }
  }
}

TEST(HostileScenario, WhatTheLongestPlayTestsAskStillPasses) {
  for (const std::string& text : {repeat("wait 600\n", 3), repeat("screenshot \"a.png\"\n", 100),
                                  repeat("screenshot \"a.png\" 16 16\n", 500) + repeat("wait 599\n", 3)}) {
    EXPECT_NO_THROW(parseScenario(text, "t.scn"));
  }
}

// Each move is up to 2,500 frames, known only once the pointer's start is: the run stops at its bound.
TEST(HostileScenario, MovesPastTheGameTimeStopTheRun) {
  testing::Stage stage;
  const ScenarioResult r = stage.play(repeat("wait 598\n", 3) + repeat("move to -90 0\nmove to 90 0\n", 50));
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(stage.out.str().find(": the scenario has played 1800 s of game time, the most one may"), std::string::npos)
      << stage.out.str();
}

}  // namespace
}  // namespace farm
