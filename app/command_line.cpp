/*
 * Turns the argument list into a CommandLine, or throws CommandLineError at the first thing wrong
 * with it. One table says for each option whether it takes a value, how it is stored and in which
 * modes it has a meaning. Parsing applies the options in the order typed, then works out the mode
 * from the filled fields and refuses options outside it. Combinations the table cannot express are
 * checked last.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace farm {
namespace {

// Bounds that keep a typo from asking for hours of frames or a window no screen has.
constexpr long long kMaxFrames = 10'000'000;
constexpr long long kMaxWindowSide = 8192;
constexpr long long kMaxWindowPixels = 7680LL * 4320;  // an 8K screen, either way up
constexpr long long kMaxMonkeyEvents = 100'000'000;

// Reads `text` as a whole number from 1 to `most`. from_chars takes no leading space or plus sign,
// and the test on `end` refuses trailing characters, so "60" passes while "60fps", "+60" and an
// empty text throw. Callers must keep `most` within the range of int, or the cast at the end would
// change the value.
int positive(const std::string& option, std::string_view text, long long most) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value <= 0 || value > most)
    throw CommandLineError(option + " wants a whole number from 1 to " + std::to_string(most) + ", not '" +
                           std::string(text) + "'");
  return static_cast<int>(value);
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2" and
// "x720" on its empty left side. 8192x8192 passes both side checks, but its 67,108,864 pixels
// exceed the limit of 33,177,600.
void windowSize(CommandLine& c, const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw CommandLineError("--window wants WIDTHxHEIGHT, not '" + text + "'");
  c.windowWidth = positive("--window", std::string_view(text).substr(0, x), kMaxWindowSide);
  c.windowHeight = positive("--window", std::string_view(text).substr(x + 1), kMaxWindowSide);
  // Each side may fit while both together ask for gigabytes of drawing targets.
  if (static_cast<long long>(c.windowWidth) * c.windowHeight > kMaxWindowPixels)
    throw CommandLineError("--window wants at most the pixels of a 7680x4320 screen, not '" + text + "'");
}

// Zero is a valid seed and the range is the full 64 bits, so positive() would not do here. For an
// unsigned type from_chars takes no minus sign: "-1" is refused, not wrapped round.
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

// What a run does, decided by the options that pick it; each option belongs to some of them.
enum Mode : unsigned {
  kValidate = 1u << 0,
  kPrepare = 1u << 1,
  kScenario = 1u << 2,
  kMonkey = 1u << 3,
  kHeadless = 1u << 4,
  kWindow = 1u << 5,
  // Six mode bits give (1 << 6) - 1 = 63; a seventh mode needs the shift raised too, or options
  // open to every mode would be refused in it.
  kAnyMode = (1u << 6) - 1,
};
constexpr unsigned kPlays = kScenario | kMonkey | kHeadless | kWindow;  // those that open a scene
constexpr unsigned kFolders = kValidate | kPrepare | kPlays;

// In the order runFarmplay picks them, with the option that names each.
constexpr std::pair<Mode, std::string_view> kModeNames[] = {{kValidate, "--validate"}, {kPrepare, "--prepare-pictures"},
                                                            {kScenario, "--run"},      {kMonkey, "--monkey"},
                                                            {kHeadless, "--headless"}, {kWindow, "the window"}};

// The order settles which mode wins when several fields are set: --run with --headless is a
// scenario, and --validate beats everything else. It must match the order of the tests in
// runFarmplay, or options would be checked for one mode while another runs.
Mode modeOf(const CommandLine& c) {
  if (c.validate) return kValidate;
  if (!c.preparePictures.empty()) return kPrepare;
  if (!c.run.empty()) return kScenario;
  if (c.monkey) return kMonkey;
  if (c.headless) return kHeadless;
  return kWindow;
}

std::string_view modeName(Mode mode) {
  for (const auto& [m, name] : kModeNames)
    if (m == mode) return name;
  return "";
}

struct Option {
  std::string_view name;
  bool takesValue;
  std::function<void(CommandLine&, const std::string&)> apply;
  unsigned modes = kAnyMode;  // where it means something; anywhere else it is a slip
};

// Built once, on the first call, and never changed, so the pointers and names that parsing takes
// from it stay valid.
const std::vector<Option>& options() {
  static const std::vector<Option> table{
      {"--scene", true, [](CommandLine& c, const std::string& v) { c.scene = v; }, kPlays},
      {"--window", true, windowSize, kHeadless | kWindow},
      {"--fullscreen", false, [](CommandLine& c, const std::string&) { c.fullscreen = true; }, kWindow},
      {"--android", false, [](CommandLine& c, const std::string&) { c.android = true; },
       kScenario | kHeadless | kWindow},
      {"--frames", true, [](CommandLine& c, const std::string& v) { c.frames = positive("--frames", v, kMaxFrames); },
       kHeadless | kWindow},
      {"--screenshot", true, [](CommandLine& c, const std::string& v) { c.screenshot = v; }, kHeadless | kWindow},
      {"--headless", false, [](CommandLine& c, const std::string&) { c.headless = true; },
       kScenario | kMonkey | kHeadless},
      {"--run", true, [](CommandLine& c, const std::string& v) { c.run = v; }, kScenario},
      {"--shots", true, [](CommandLine& c, const std::string& v) { c.shots = v; }, kScenario},
      {"--validate", false, [](CommandLine& c, const std::string&) { c.validate = true; }, kValidate},
      {"--data", true, [](CommandLine& c, const std::string& v) { c.dataDir = v; }, kFolders},
      {"--help", false, [](CommandLine& c, const std::string&) { c.help = true; }},
      {"--assets", true, [](CommandLine& c, const std::string& v) { c.assetsDir = v; }, kFolders},
      {"--monkey", true,
       [](CommandLine& c, const std::string& v) { c.monkey = positive("--monkey", v, kMaxMonkeyEvents); }, kMonkey},
      {"--seed", true, [](CommandLine& c, const std::string& v) { c.seed = seed(v); }, kMonkey},
      {"--pictures", true, [](CommandLine& c, const std::string& v) { c.picturesDir = v; }, kWindow},
      {"--prepare-pictures", true, [](CommandLine& c, const std::string& v) { c.preparePictures = v; }, kPrepare},
      {"--renderer", true, rendererChoice, kWindow},
      {"--time-first-frame", false, [](CommandLine& c, const std::string&) { c.timeFirstFrame = true; }, kWindow},
      {"--tour", true, [](CommandLine& c, const std::string& v) { c.tour = positive("--tour", v, kMaxFrames); },
       kWindow},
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
    if (std::find(seen.begin(), seen.end(), option->name) != seen.end())
      throw CommandLineError(args[i] + " given twice");
    seen.push_back(option->name);
    if (option->takesValue && i + 1 == args.size()) throw CommandLineError(args[i] + " needs a value");
    if (option->takesValue && args[i + 1].empty()) throw CommandLineError(args[i] + " needs a value, not ''");
    // ++i consumes the value here, so the loop goes on at the next option; the two checks above
    // make sure the value exists and is not empty.
    option->apply(c, option->takesValue ? args[++i] : std::string{});
  }
  // Help leaves before the mode checks, so it works beside options that do not fit together; an
  // unknown or malformed option still throws first, wherever it stands.
  if (c.help) return c;
  // An option the chosen run never reads was meant for another: say so rather than drop it.
  const Mode mode = modeOf(c);
  // Each name in `seen` came from the table, so findOption cannot return null here. With
  // --validate and --scene the mode is kValidate, a bit kPlays lacks, and --scene is refused.
  for (std::string_view name : seen)
    if (!(findOption(name)->modes & mode))
      throw CommandLineError(std::string(name) + " does nothing with " + std::string(modeName(mode)) +
                             "; drop one of them");
  if (!c.screenshot.empty() && !c.frames) throw CommandLineError("--screenshot needs --frames N");
  // --monkey alone already selects kMonkey, so the table cannot tell that --headless is absent.
  if (c.monkey && !c.headless) throw CommandLineError("--monkey plays headless; add --headless");
  if (c.tour && c.frames) throw CommandLineError("--tour plays its own frames in a window; drop --frames");
  return c;
}

const char* usageLine() {
  return "usage: farmplay [--scene NAME] [--window WxH] [--fullscreen] [--android] [--frames N [--screenshot FILE]]"
         " [--headless] [--run FILE.scn] [--shots DIR] [--monkey EVENTS [--seed S]] [--validate] [--data DIR] [--assets DIR]"
         " [--renderer auto|gpu|software] [--pictures DIR] [--prepare-pictures DIR] [--time-first-frame] [--tour FRAMES] [--help]";
}

}  // namespace farm
