#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace farm {

// farmplay's options, as typed.
struct CommandLine {
  std::string scene;  // empty: the game's first scene
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool android = false;
  std::optional<int> frames;  // stop after this many frames
  std::string screenshot;     // with frames: save the last one here
  bool headless = false;
  std::string run;  // a scenario file to play headless
  std::string shots = "out/screenshots";
  std::optional<int> monkey;          // random events to play headless
  std::optional<std::uint64_t> seed;  // of the monkey; same seed, same play
  bool validate = false;
  bool help = false;
  std::string dataDir;  // empty: found beside the program
  std::string assetsDir;
  std::string picturesDir;        // pictures prepared ahead; empty: beside the program
  std::string preparePictures;    // make them into this folder, then stop
  std::string renderer = "auto";  // auto, gpu or software
  bool timeFirstFrame = false;    // print the steady clock when the first frame is presented
  int tour = 0;                   // window: show each of the nine scenes for this many frames, then stop
};

class CommandLineError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Throws CommandLineError naming the bad option.
CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageLine();

}  // namespace farm
