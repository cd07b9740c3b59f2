// farmplay: the game in a window, a headless run of N frames, a scenario
// file played headless, or a check of every scene file.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_system.h"
#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/repo_paths.h"
#include "app/scenario_runner.h"
#include "frontend/advert_card.h"
#include "frontend/screenshot.h"
#include "frontend/window_app.h"
#include "shell/scene_catalogue.h"

namespace {

using namespace farm;

constexpr int kNoDisplay = 3;  // ./play falls back to the headless tour on this

void printLine(const std::string& line) { std::cerr << line << '\n'; }

// One line per fault of the first scene; the game cannot start without it.
bool startGame(Game& game, const std::string& scene) {
  try {
    game.start(scene);
    return true;
  } catch (const SceneDataError& e) {
    for (const auto& fault : e.faults()) std::cerr << fault.line() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "scene \"" << scene << "\" does not load: " << e.what() << '\n';
  }
  return false;
}

std::string firstScene(const CommandLine& cl) { return cl.scene.empty() ? std::string(scenes::kFirst) : cl.scene; }

GameOptions gameOptions(const CommandLine& cl, const GamePaths& paths) {
  GameOptions options;
  options.android = cl.android;
  options.assetsDir = paths.assets;
  return options;
}

int validate(const GamePaths& paths) {
  GameSession session(paths, printLine, {});
  const auto faults = validateAll(paths.data, paths.assets, session.registry());
  for (const auto& fault : faults) std::cout << fault.line() << '\n';
  if (!faults.empty()) return 1;
  std::cout << "all " << session.loader().sceneNames().size() << " scene files are valid\n";
  return 0;
}

int runScenarioMode(const CommandLine& cl, const GamePaths& paths) {
  GameSession session(paths, printLine, [](const std::string& caption) { std::cerr << "[advert] " << caption << '\n'; });
  HeadlessSystem system;
  ScenarioEnvironment env{session.scenes(), session.ads(), [&session] { return session.ads().takeRequests(); },
                          system};
  env.firstScene = firstScene(cl);
  env.android = cl.android;
  env.shotsDir = cl.shots;
  env.assetsDir = paths.assets;
  env.screenshot = [&paths](const Game& game, const std::string& png, int w, int h, std::string& error) {
    return saveScreenshot(game, png, w, h, error, paths.assets, printLine);
  };
  return runScenarioFile(cl.run, env, std::cout, std::cerr);
}

int runHeadless(const CommandLine& cl, const GamePaths& paths) {
  GameSession session(paths, printLine, [](const std::string& caption) { std::cerr << "[advert] " << caption << '\n'; });
  HeadlessSystem system;
  Game game(session.scenes(), session.ads(), system, gameOptions(cl, paths), printLine);
  if (!startGame(game, firstScene(cl))) return 1;
  for (int i = 0, n = cl.frames.value_or(1); i < n; ++i) game.frame(1.0f / 60.0f);
  if (cl.screenshot.empty()) return 0;
  std::string error;
  if (saveScreenshot(game, cl.screenshot, cl.windowWidth, cl.windowHeight, error, paths.assets, printLine)) return 0;
  std::cerr << "farmplay: screenshot " << cl.screenshot << " not saved: " << error << '\n';
  return 1;
}

int runWindowed(const CommandLine& cl, const GamePaths& paths) {
  AdvertCard card;
  GameSession session(paths, printLine, [&card](const std::string& caption) { card.showAdvertCard(caption, 2.0f); });
  DesktopSystem system(session.config().links, printLine);
  Game game(session.scenes(), session.ads(), system, gameOptions(cl, paths), printLine);
  if (!startGame(game, firstScene(cl))) return 1;
  WindowOptions options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.fullscreen = cl.fullscreen;
  options.frames = cl.frames.value_or(0);
  options.screenshotPath = cl.screenshot;
  options.assetsDir = paths.assets;
  options.advertCard = &card;
  options.log = printLine;
  try {
    return runWindow(game, options, [&system] { return system.quitRequested(); });
  } catch (const NoDisplayError& e) {
    std::cerr << "farmplay: no window can be opened here (" << e.what() << "); try --headless\n";
    return kNoDisplay;
  }
}

bool findPaths(const CommandLine& cl, const char* argv0, GamePaths& paths) {
  const auto exe = executablePath(argv0);
  paths.data = cl.dataDir.empty() ? findRepoFolder("data", exe) : std::filesystem::path(cl.dataDir);
  paths.assets = cl.assetsDir.empty() ? findRepoFolder("assets", exe) : std::filesystem::path(cl.assetsDir);
  if (paths.data.empty() || !std::filesystem::is_directory(paths.data)) {
    std::cerr << "farmplay: no scene data folder found; give one with --data DIR\n";
    return false;
  }
  if (paths.assets.empty() || !std::filesystem::is_directory(paths.assets)) {
    std::cerr << "farmplay: no assets folder found; give one with --assets DIR\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  try {
    cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const CommandLineError& e) {
    std::cerr << "farmplay: " << e.what() << "; " << usageLine() << '\n';
    return 2;
  }
  GamePaths paths;
  if (!findPaths(cl, argv[0], paths)) return 1;
  if (cl.validate) return validate(paths);
  if (!cl.run.empty()) return runScenarioMode(cl, paths);
  if (cl.headless) return runHeadless(cl, paths);
  return runWindowed(cl, paths);
}
