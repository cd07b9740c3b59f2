/*
 * Reads scenario text into a list of runnable steps, refusing a bad one before anything plays.
 * readScenarioFile checks the path, reads a bounded amount and passes the text to parseScenario.
 * That splits each line into words, has parseScenarioStep turn them into a step and adds up what
 * the steps will cost. Syntax errors are gathered so that one pass reports them together, and the
 * cost limits are looked at after that.
 */
#include "app/scenario.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/scenario_commands.h"
#include "engine/data/safe_file.h"

namespace farm {

// The base is built before lines_ takes the vector over, so front() is still there to copy.
ScenarioParseError::ScenarioParseError(std::vector<std::string> lines)
    : std::runtime_error(lines.empty() ? "bad scenario" : lines.front()), lines_(std::move(lines)) {}

std::vector<std::string> splitScenarioWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    // Quotes stay in the word, so later readers can tell "none" in quotes from the bare keyword.
    if (quoted) {
      word += c;
      quoted = c != '"';
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    if (c == '#' && !inWord) break;  // a comment; "egg"#2 keeps its '#' inside the word
    word += c;
    inWord = true;
    quoted = c == '"';
  }
  if (quoted) throw ScenarioSyntaxError("unclosed quote");
  if (inWord) words.push_back(std::move(word));
  return words;
}

namespace {

// The least game time and the screenshot work one parsed line asks for.
struct ScenarioCost {
  double seconds = 0.0;
  int shots = 0;
  double shotPixels = 0.0;

  // "wait 2" adds 2 s and a tap 1/60 s. A screenshot is no action: it adds no time, just its W x H
  // pixels, or 1920 x 1080 when no size follows.
  void add(const std::vector<std::string>& words, bool isAction) {
    if (words[0] == "wait" && words.size() > 1)
      seconds += std::strtod(words[1].c_str(), nullptr);
    else if (isAction)
      seconds += 1.0 / 60.0;  // every action plays a frame at least
    if (words[0] == "screenshot") {
      ++shots;
      shotPixels += words.size() >= 4 ? std::strtod(words[2].c_str(), nullptr) * std::strtod(words[3].c_str(), nullptr)
                                      : 1920.0 * 1080.0;
    }
  }

  // An empty string means within bounds; otherwise the first limit passed is the one named.
  std::string overBound() const {
    if (seconds > kMaxScenarioSeconds)
      return "plays at least " + std::to_string(std::lround(seconds)) + " s of game time (at most " +
             std::to_string(std::lround(kMaxScenarioSeconds)) + ")";
    if (shots > kMaxScenarioShots)
      return "takes " + std::to_string(shots) + " screenshots (at most " + std::to_string(kMaxScenarioShots) + ")";
    if (shotPixels > kMaxScenarioShotPixels)
      return "asks for " + std::to_string(std::lround(shotPixels / 1e6)) + " million screenshot pixels (at most " +
             std::to_string(std::lround(kMaxScenarioShotPixels / 1e6)) + " million)";
    return {};
  }
};

}  // namespace

Scenario parseScenario(std::string_view text, const std::string& file) {
  Scenario scenario{file, {}};
  std::vector<std::string> errors;
  ScenarioCost cost;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      const auto words = splitScenarioWords(line);
      if (words.empty()) continue;
      scenario.steps.push_back(parseScenarioStep(words));
      scenario.steps.back().line = number;
      scenario.steps.back().source = line;
      // Comes after the step has parsed, so the numbers read again here are known to be well
      // formed.
      cost.add(words, scenario.steps.back().stopsOnFailure);
    } catch (const ScenarioSyntaxError& e) {
      errors.push_back(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  if (!errors.empty()) throw ScenarioParseError(std::move(errors));
  if (const std::string over = cost.overBound(); !over.empty()) throw ScenarioParseError({file + ": " + over});
  return scenario;
}

Scenario readScenarioFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) throw ScenarioParseError({path + ": cannot open the scenario file"});
  // A device or a pipe could be read without end.
  if (!std::filesystem::is_regular_file(status)) throw ScenarioParseError({path + ": not a regular file"});
  // Opened without blocking: a pipe put in its place since the look-up is refused too.
  data::SafeFile in(path, std::uintmax_t(-1));
  if (in.result() == data::FileRead::NotAFile) throw ScenarioParseError({path + ": not a regular file"});
  if (!in) throw ScenarioParseError({path + ": cannot open the scenario file"});
  // One byte over the limit is asked for, which tells a file that is too large from one exactly at
  // the limit.
  std::string text(kMaxScenarioBytes + 1, '\0');
  text.resize(in.read(text.data(), text.size()));
  if (text.size() > kMaxScenarioBytes)
    throw ScenarioParseError({path + ": larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MB"});
  Scenario scenario = parseScenario(text, path);
  // A file of blank lines and comments parses without error, so it is refused here.
  if (scenario.steps.empty()) throw ScenarioParseError({path + ": no steps (an empty scenario proves nothing)"});
  return scenario;
}

}  // namespace farm
