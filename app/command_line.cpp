#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace farm {
namespace {

int positive(const std::string& option, std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value <= 0)
    throw CommandLineError(option + " wants a positive whole number, not '" + std::string(text) + "'");
  return value;
}

void windowSize(CommandLine& c, const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw CommandLineError("--window wants WIDTHxHEIGHT, not '" + text + "'");
  c.windowWidth = positive("--window", std::string_view(text).substr(0, x));
  c.windowHeight = positive("--window", std::string_view(text).substr(x + 1));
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
      {"--frames", true, [](CommandLine& c, const std::string& v) { c.frames = positive("--frames", v); }},
      {"--screenshot", true, [](CommandLine& c, const std::string& v) { c.screenshot = v; }},
      {"--headless", false, [](CommandLine& c, const std::string&) { c.headless = true; }},
      {"--run", true, [](CommandLine& c, const std::string& v) { c.run = v; }},
      {"--shots", true, [](CommandLine& c, const std::string& v) { c.shots = v; }},
      {"--validate", false, [](CommandLine& c, const std::string&) { c.validate = true; }},
      {"--data", true, [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
      {"--help", false, [](CommandLine& c, const std::string&) { c.help = true; }},
      {"--assets", true, [](CommandLine& c, const std::string& v) { c.assetsDir = v; }},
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
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Option* option = findOption(args[i]);
    if (!option) throw CommandLineError("unknown option '" + args[i] + "'");
    if (option->takesValue && i + 1 == args.size()) throw CommandLineError(args[i] + " needs a value");
    option->apply(c, option->takesValue ? args[++i] : std::string{});
  }
  if (!c.screenshot.empty() && !c.frames) throw CommandLineError("--screenshot needs --frames N");
  if (!c.run.empty() && c.frames) throw CommandLineError("--run plays its own frames; drop --frames");
  return c;
}

const char* usageLine() {
  return "usage: farmplay [--scene NAME] [--window WxH] [--fullscreen] [--android] [--frames N [--screenshot FILE]]"
         " [--headless] [--run FILE.scn] [--shots DIR] [--validate] [--data DIR] [--assets DIR] [--help]";
}

}  // namespace farm
