// Command lines that make no sense or ask for more than a machine has, and a
// window build started where no window can be seen: each is refused with one
// line and the exit code ./play reads, instead of running unseen or for hours.
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/farmplay.h"

namespace farm {
namespace {

struct RefusedCase {
  std::vector<std::string> args;
  std::string message;  // what CommandLineError says
};

// Each message names the useless option first and the run it clashes with second. Where two
// options each ask for a run of their own, the cases fix which one counts: --validate over
// --prepare-pictures, --run and --monkey, --prepare-pictures over --run, and --run over --monkey.
TEST(HostileOptions, OptionsTheChosenRunNeverReadsAreRefused) {
  // The window cases hold two limits apart: 8192 for a side, and 7680 x 4320 = 33,177,600 pixels
  // in all. 8192x5000 keeps the first but has 40,960,000 pixels; 7681x4320 is over by a single
  // column of 4320. 16384x16384 breaks both, and the side is what gets reported.
  const std::vector<RefusedCase> cases{
      {{"--validate", "--prepare-pictures", "p"}, "--prepare-pictures does nothing with --validate; drop one of them"},
      {{"--headless", "--time-first-frame"}, "--time-first-frame does nothing with --headless; drop one of them"},
      {{"--headless", "--tour", "30"}, "--tour does nothing with --headless; drop one of them"},
      {{"--headless", "--renderer", "gpu"}, "--renderer does nothing with --headless; drop one of them"},
      {{"--headless", "--pictures", "p"}, "--pictures does nothing with --headless; drop one of them"},
      {{"--headless", "--fullscreen"}, "--fullscreen does nothing with --headless; drop one of them"},
      {{"--headless", "--shots", "s"}, "--shots does nothing with --headless; drop one of them"},
      {{"--validate", "--scene", "CowScene"}, "--scene does nothing with --validate; drop one of them"},
      {{"--validate", "--frames", "3"}, "--frames does nothing with --validate; drop one of them"},
      {{"--validate", "--headless"}, "--headless does nothing with --validate; drop one of them"},
      {{"--validate", "--run", "x.scn"}, "--run does nothing with --validate; drop one of them"},
      {{"--validate", "--headless", "--monkey", "5"}, "--headless does nothing with --validate; drop one of them"},
      {{"--prepare-pictures", "p", "--window", "800x600"},
       "--window does nothing with --prepare-pictures; drop one of them"},
      {{"--prepare-pictures", "p", "--run", "x.scn"}, "--run does nothing with --prepare-pictures; drop one of them"},
      {{"--run", "x.scn", "--frames", "3"}, "--frames does nothing with --run; drop one of them"},
      {{"--run", "x.scn", "--screenshot", "a.png"}, "--screenshot does nothing with --run; drop one of them"},
      {{"--run", "x.scn", "--window", "800x600"}, "--window does nothing with --run; drop one of them"},
      {{"--run", "x.scn", "--headless", "--monkey", "5"}, "--monkey does nothing with --run; drop one of them"},
      {{"--headless", "--monkey", "5", "--frames", "3"}, "--frames does nothing with --monkey; drop one of them"},
      {{"--headless", "--monkey", "5", "--android"}, "--android does nothing with --monkey; drop one of them"},
      {{"--headless", "--seed", "1"}, "--seed does nothing with --headless; drop one of them"},
      {{"--seed", "1"}, "--seed does nothing with the window; drop one of them"},
      {{"--shots", "s"}, "--shots does nothing with the window; drop one of them"},
      {{"--monkey", "5"}, "--monkey plays headless; add --headless"},
      {{"--tour", "30", "--frames", "5"}, "--tour plays its own frames in a window; drop --frames"},
      {{"--window", "16384x16384"}, "--window wants a whole number from 1 to 8192, not '16384'"},
      {{"--window", "8192x8192"}, "--window wants at most the pixels of a 7680x4320 screen, not '8192x8192'"},
      {{"--window", "7681x4320"}, "--window wants at most the pixels of a 7680x4320 screen, not '7681x4320'"},
      {{"--headless", "--window", "8192x5000", "--frames", "1", "--screenshot", "a.png"},
       "--window wants at most the pixels of a 7680x4320 screen, not '8192x5000'"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Caught by hand, because the message has to be compared as well as the type.
    try {
      parseCommandLine(c.args);
      // Reached only when nothing was thrown. It records a failure without leaving the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const CommandLineError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// The other half of the rule: a check that refused too much would pass the test above and fail
// here.
TEST(HostileOptions, EveryRunKeepsTheOptionsItReads) {
  // 4320x7680 has just as many pixels as 7680x4320, so a tall window at the limit is accepted too.
  // --run stands with or without --headless, while --monkey needs it. The last row holds a pair
  // that is refused without --help.
  const std::vector<std::vector<std::string>> cases{
      {"--scene", "CowScene", "--window", "7680x4320", "--fullscreen", "--android", "--frames", "1", "--screenshot",
       "a.png", "--renderer", "software", "--pictures", "p", "--time-first-frame", "--data", "d", "--assets", "a"},
      {"--window", "4320x7680", "--tour", "30", "--time-first-frame"},
      {"--headless", "--scene", "CowScene", "--android", "--window", "640x480", "--frames", "3", "--screenshot",
       "a.png"},
      {"--headless", "--run", "x.scn", "--shots", "s", "--scene", "CowScene", "--android", "--data", "d", "--assets",
       "a"},
      {"--run", "x.scn"},
      {"--headless", "--monkey", "5", "--seed", "7", "--scene", "CowScene", "--data", "d"},
      {"--validate", "--data", "d", "--assets", "a"},
      {"--prepare-pictures", "p", "--data", "d", "--assets", "a"},
      {"--help", "--validate", "--frames", "3"},  // help says how, whatever else is there
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_NO_THROW(parseCommandLine(args)) << joined;
  }
}

// Sets or clears environment variables for one test, then puts them back.
class EnvironmentScope {
 public:
  // The old value is copied into a string before the variable is removed, because the pointer from
  // getenv may not outlive a change to the environment. An empty optional records that the
  // variable was not set at all, which differs from being set to nothing. Clear each name once per
  // scope: a second call would record it as unset, and that later entry would be applied last.
  void clear(const char* name) {
    const char* was = std::getenv(name);
    saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    unsetenv(name);
  }
  // Runs however the test ends, including an early return or an exception, so later tests in the
  // same process find the environment as it was.
  ~EnvironmentScope() {
    for (const auto& [name, value] : saved_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

 private:
  // The name with its former value, or with nullopt when there was none to put back.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// SDL would fall back to its offscreen driver and play where nobody sees it.
TEST(HostileOptions, NoDisplayIsExitThreeWithOneLine) {
  EnvironmentScope env;
  // Clearing DISPLAY and WAYLAND_DISPLAY alone is not enough. A Wayland client without a display
  // name still tries the default socket in XDG_RUNTIME_DIR, and SDL_VIDEODRIVER would choose a
  // driver outright, whatever displays exist.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) env.clear(name);
  std::ostringstream out, err;
  // Without --headless this asks for a window; the single frame keeps the run short should one
  // open after all.
  const int code = runFarmplay({"--frames", "1"}, "farmplay", out, err);
  EXPECT_EQ(code, kExitNoDisplay);
  // The whole error text is compared, so a further line before or after the message would fail the
  // test as well.
  EXPECT_EQ(err.str(),
            "farmplay: no window can be opened here (no X11 or Wayland display; SDL found only its offscreen driver); "
            "try --headless\n");
}

}  // namespace
}  // namespace farm
