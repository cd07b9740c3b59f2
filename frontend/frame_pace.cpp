/*
 * Finds the wait before the next frame and its due time.
 */
#include "frontend/frame_pace.h"

namespace farm {

FramePace paceAfter(Uint64 due, Uint64 now, Uint64 period) {
  const Uint64 next = due + period;
  if (now < next) return {next - now, next};
  // With next 116 and period 16, now 120 keeps 116; now 140 restarts at 140.
  return {0, now - next < period ? next : now};
}

}  // namespace farm
