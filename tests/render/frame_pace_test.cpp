// The window loop's frames on their grid of 1/60 s: a frame that ends early waits for the next
// one's time, one a little late is followed at once and keeps the grid, one a period or more
// late starts it again.
#include "frontend/frame_pace.h"

#include <gtest/gtest.h>

namespace farm {
namespace {

constexpr Uint64 kPeriod = 16'666'666;  // nanoseconds

TEST(FramePace, FramesKeepToTheirGrid) {
  struct Case {
    const char* what;
    Uint64 due, now;
    Uint64 wait, nextDue;
  };
  const Case cases[] = {
      {"early in its period: waits for the next one's time", 1'000'000'000, 1'002'000'000, 14'666'666, 1'016'666'666},
      {"its work took all but a tick", 1'000'000'000, 1'016'666'665, 1, 1'016'666'666},
      {"ends on the next one's time", 1'000'000'000, 1'016'666'666, 0, 1'016'666'666},
      {"a little late: the next at once, still on the grid", 1'000'000'000, 1'020'000'000, 0, 1'016'666'666},
      {"late by nearly a period", 1'000'000'000, 1'033'333'331, 0, 1'016'666'666},
      {"late by a period: the grid starts again", 1'000'000'000, 1'033'333'332, 0, 1'033'333'332},
      {"after a long sleep", 1'000'000'000, 5'000'000'000, 0, 5'000'000'000},
  };
  for (const Case& c : cases) {
    const FramePace pace = paceAfter(c.due, c.now, kPeriod);
    EXPECT_EQ(pace.wait, c.wait) << c.what;
    EXPECT_EQ(pace.due, c.nextDue) << c.what;
  }
}

// Frames whose work takes a varying share of their period still start sixty times a second: a
// second's worth of frames ends a second after the first was due, give or take the last one's wait.
TEST(FramePace, SixtyFramesTakeASecond) {
  Uint64 due = 0, now = 0;
  const Uint64 work[] = {600'000, 3'000'000, 16'000'000, 18'000'000, 200'000, 9'000'000};
  for (int frame = 0; frame < 60; ++frame) {
    now += work[frame % 6];
    const FramePace pace = paceAfter(due, now, kPeriod);
    now += pace.wait;
    due = pace.due;
  }
  EXPECT_EQ(due, 60 * kPeriod);
  EXPECT_EQ(now, 60 * kPeriod) << "the last frame's wait ends on its successor's time";
}

}  // namespace
}  // namespace farm
