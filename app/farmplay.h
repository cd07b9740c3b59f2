#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace farm {

// Exit codes besides 0 (done) and 1 (a fault: bad data, a failed scenario).
inline constexpr int kExitUsage = 2;      // the command line was wrong
inline constexpr int kExitNoDisplay = 3;  // no window could open: ./play falls back to headless

// The whole farmplay program: the game in a window, N frames headless, a
// scenario played headless, or a check of every scene file. Results go to
// `out`; faults and the game's log lines to `err`.
int runFarmplay(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err);

}  // namespace farm
