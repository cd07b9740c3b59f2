#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>

namespace farm {
namespace {

// Bounds that keep a typo from asking for hours of frames or a window no screen has.
constexpr long long kMaxFrames = 10'000'000;
constexpr long long kMaxWindowSide = 16384;
constexpr long long kMaxMonkeyEvents = 100'000'000;

int positive(const std::string& option, std::string_view text, long long most) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value <= 0 || value > most)
    throw CommandLineError(option + " wants a whole number from 1 to " + std::to_string(most) + ", not '" +
                           std::string(text) + "'");
  return static_cast<int>(value);
}

void windowSize(CommandLine& c, const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw CommandLineError("--window wants WIDTHxHEIGHT, not '" + text + "'");
  c.windowWidth = positive("--window", std::string_view(text).substr(0, x), kMaxWindowSide);
  c.windowHeight = positive("--window", std::string_view(text).substr(x + 1), kMaxWindowSide);
}

std::uint64_t seed(const std::string& text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    throw CommandLineError("--seed wants a whole number from 0 to 18446744073709551615, not '" + text + "'");
  return value;
}

void rendererChoice(CommandLine& c, const std::string& text) {
  if (text != "auto" && text != "gpu" && text != "software")
    throw CommandLineError("--renderer wants auto, gpu or software, not '" + text + "'");
  c.renderer = text;
}

struct Option {
  std::string_view name;
  bool takesValue;
  std::function<void(CommandLine&, const std::string&)> apply;
};

const std::vector<Option>& options() {
  static const std::vector<Option> table{
      {"--scene", true, [](CommandLine& c, const std::string& v) { c.scene = v; }},
      {"--window", true, windowSize},
      {"--fullscreen", false, [](CommandLine& c, const std::string&) { c.fullscreen = true; }},
      {"--android", false, [](CommandLine& c, const std::string&) { c.android = true; }},
      {"--frames", true, [](CommandLine& c, const std::string& v) { c.frames = positive("--frames", v, kMaxFrames); }},
      {"--screenshot", true, [](CommandLine& c, const std::string& v) { c.screenshot = v; }},
      {"--headless", false, [](CommandLine& c, const std::string&) { c.headless = true; }},
      {"--run", true, [](CommandLine& c, const std::string& v) { c.run = v; }},
      {"--shots", true, [](CommandLine& c, const std::string& v) { c.shots = v; }},
      {"--validate", false, [](CommandLine& c, const std::string&) { c.validate = true; }},
      {"--data", true, [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
      {"--help", false, [](CommandLine& c, const std::string&) { c.help = true; }},
      {"--assets", true, [](CommandLine& c, const std::string& v) { c.assetsDir = v; }},
      {"--monkey", true, [](CommandLine& c, const std::string& v) { c.monkey = positive("--monkey", v, kMaxMonkeyEvents); }},
      {"--seed", true, [](CommandLine& c, const std::string& v) { c.seed = seed(v); }},
      {"--pictures", true, [](CommandLine& c, const std::string& v) { c.picturesDir = v; }},
      {"--prepare-pictures", true, [](CommandLine& c, const std::string& v) { c.preparePictures = v; }},
      {"--renderer", true, rendererChoice},
      {"--time-first-frame", false, [](CommandLine& c, const std::string&) { c.timeFirstFrame = true; }},
      {"--tour", true, [](CommandLine& c, const std::string& v) { c.tour = positive("--tour", v, kMaxFrames); }},
  };
  return table;
}

const Option* findOption(std::string_view name) {
  for (const auto& o : options())
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  std::vector<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Option* option = findOption(args[i]);
    if (!option) throw CommandLineError("unknown option '" + args[i] + "'");
    // Twice is a slip: which one was meant cannot be told.
    if (std::find(seen.begin(), seen.end(), option->name) != seen.end()) throw CommandLineError(args[i] + " given twice");
    seen.push_back(option->name);
    if (option->takesValue && i + 1 == args.size()) throw CommandLineError(args[i] + " needs a value");
    if (option->takesValue && args[i + 1].empty()) throw CommandLineError(args[i] + " needs a value, not ''");
    option->apply(c, option->takesValue ? args[++i] : std::string{});
  }
  if (!c.screenshot.empty() && !c.frames) throw CommandLineError("--screenshot needs --frames N");
  if (!c.run.empty() && c.frames) throw CommandLineError("--run plays its own frames; drop --frames");
  if (c.validate && (!c.run.empty() || c.monkey)) throw CommandLineError("--validate plays nothing; drop --run and --monkey");
  if (c.monkey && !c.headless) throw CommandLineError("--monkey plays headless; add --headless");
  if (c.monkey && (!c.run.empty() || c.frames)) throw CommandLineError("--monkey plays its own events; drop --run and --frames");
  if (c.seed && !c.monkey) throw CommandLineError("--seed is for --monkey");
  if (c.tour && (c.frames || c.headless)) throw CommandLineError("--tour plays its own frames in a window; drop --frames and --headless");
  return c;
}

const char* usageLine() {
  return "usage: farmplay [--scene NAME] [--window WxH] [--fullscreen] [--android] [--frames N [--screenshot FILE]]"
         " [--headless] [--run FILE.scn] [--shots DIR] [--monkey EVENTS [--seed S]] [--validate] [--data DIR] [--assets DIR]"
         " [--renderer auto|gpu|software] [--pictures DIR] [--prepare-pictures DIR] [--time-first-frame] [--tour FRAMES] [--help]";
}

}  // namespace farm
