#pragma once
// What the start-up yardsticks share with one another and with the game's --time-first-frame:
// the clock from before main, the window size from the command line, and the line
// bench/startup/measure.py reads.
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace yardstick {

// Set before main runs, as the game's own start is.
inline const auto kProgramStart = std::chrono::steady_clock::now();

struct Size {
  int width = 1920;
  int height = 1080;
};

// WIDTH HEIGHT from the command line, else 1920 x 1080.
inline Size windowSize(int argc, char** argv) {
  if (argc > 2) return {std::atoi(argv[1]), std::atoi(argv[2])};
  return {};
}

inline void reportFirstFrame() {
  const auto now = std::chrono::steady_clock::now();
  std::printf("first frame presented %.1f ms after the start (steady clock %.6f s)\n",
              std::chrono::duration<double, std::milli>(now - kProgramStart).count(),
              std::chrono::duration<double>(now.time_since_epoch()).count());
  std::fflush(stdout);
}

}  // namespace yardstick
