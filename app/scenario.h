#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace farm {

class ScenarioContext;

// One runnable line of a scenario file.
struct ScenarioStep {
  int line = 0;
  std::string source;           // the line as written, for messages
  bool stopsOnFailure = false;  // an action that fails leaves nothing sensible to check after it
  std::function<void(ScenarioContext&)> run;
};

struct Scenario {
  std::string file;
  std::vector<ScenarioStep> steps;
};

// A scenario file that cannot be read: every bad line, as "FILE:LINE: message".
class ScenarioParseError : public std::runtime_error {
 public:
  explicit ScenarioParseError(std::vector<std::string> lines);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Splits a line into words; a quoted part (blanks and all) stays inside its word,
// so "Selection Scene" and "soap":CowScene.pipe2 are one word each. '#' outside
// quotes at the start of a word begins a comment.
std::vector<std::string> splitScenarioWords(std::string_view line);

inline constexpr std::size_t kMaxScenarioBytes = 1u << 20;
// Each line is bounded, but a file of them could still play for hours: bounds on the
// whole file, checked before it plays (game time also as it plays, since how far a
// drag goes is known only then).
inline constexpr double kMaxScenarioSeconds = 1800.0;  // of game time, at 60 frames a second
inline constexpr int kMaxScenarioShots = 500;
inline constexpr double kMaxScenarioShotPixels = 100.0 * 1920 * 1080;

Scenario parseScenario(std::string_view text, const std::string& file);  // throws ScenarioParseError
// A regular file of at most kMaxScenarioBytes with at least one step; throws ScenarioParseError.
Scenario readScenarioFile(const std::string& path);

}  // namespace farm
