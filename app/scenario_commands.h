#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/scenario.h"
#include "app/scenario_context.h"
#include "app/selector.h"

namespace farm {

// A line that is not a command of the scenario language, or whose words don't fit it.
class ScenarioSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bounds on what one line may ask, so a slip in a file fails at once instead of
// running for hours: world coordinates, waits and screenshot sizes.
inline constexpr float kMaxCoordinate = 10000.0f;
inline constexpr float kMaxWaitSeconds = 600.0f;
inline constexpr int kMinShotPixels = 16;
inline constexpr int kMaxShotPixels = 8192;

// The words after a command's name, read front to back; every reader throws
// ScenarioSyntaxError naming what it wanted.
class ScenarioArgs {
 public:
  ScenarioArgs(std::string usage, std::vector<std::string> words)
      : usage_(std::move(usage)), words_(std::move(words)) {}

  Selector selector();
  float number();
  float coordinate();                   // a number within kMaxCoordinate
  std::string text();                   // a quoted string
  std::string word();                   // a bare word
  bool onOff();                         // on | off
  bool take(std::string_view keyword);  // consumes it when it comes next
  bool atNumber() const;
  bool empty() const { return next_ == words_.size(); }
  PointTarget point();  // SEL | X Y
  void done() const;    // nothing may follow

  [[noreturn]] void fail(const std::string& what) const;

 private:
  const std::string& peek(const char* wanted) const;
  std::string usage_;
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

using ScenarioAction = std::function<void(ScenarioContext&)>;

struct ScenarioCommand {
  std::string name;  // one word, or "expect <word>"
  std::string usage;
  bool isAction;  // true: failing stops the run
  std::function<ScenarioAction(ScenarioArgs&)> parse;
};

// Every command of the scenario language, by name.
const std::vector<ScenarioCommand>& scenarioCommands();

// Reads one non-empty line's words into a step (line and source left for the caller).
ScenarioStep parseScenarioStep(const std::vector<std::string>& words);

}  // namespace farm
