#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/game_session.h"

namespace farm {

struct MonkeyOptions {
  long long events = 0;
  std::uint64_t seed = 1;
  std::string firstScene = "MAINSCENE";
  std::vector<std::string> scenes;  // where it jumps by itself now and then
  bool stay = false;                // keeps to firstScene: whenever the game leaves it, it goes back
  long long reportEvery = 0;        // a progress line every so many events (0: none)
};

// A child who never tires: taps, presses, drags between what shows and anywhere,
// back-key holds and waits, through the window's own input mapper into the real
// game, headless, with the engine's invariant checks on. It follows the scenes the
// game changes to, jumps between scenes by itself, and starts the game again when
// it quits. The same seed plays the same game. Returns 0, or 1 at the first breach,
// printing the seed, the event number and the scene.
int runMonkey(const MonkeyOptions& options, GameSession& session, std::ostream& out, std::ostream& err);

}  // namespace farm
