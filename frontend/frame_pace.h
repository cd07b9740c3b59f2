#pragma once
#include <SDL.h>

namespace farm {

// When the window loop's next frame starts. Frames are due on a grid of 1/60 s, each one period
// after the last was due: a frame that ends early waits for its successor's time, to the
// microsecond, and one that ends a little late is followed at once, so there are sixty a
// second. (Waiting whole milliseconds from the end of each frame gave some 62.) Behind by a
// period or more (a stall, a sleep over a still scene), the grid starts again from now.
struct FramePace {
  Uint64 wait;  // ticks to wait before the next frame
  Uint64 due;   // when the next frame is due
};

// After a frame that was due at `due`, at `now`; all in ticks of the same clock.
FramePace paceAfter(Uint64 due, Uint64 now, Uint64 period);

}  // namespace farm
