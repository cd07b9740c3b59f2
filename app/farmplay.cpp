/*
 * Parses the arguments, finds the data and assets folders, and hands over to one of six ways to
 * run: validation, picture preparation, a scenario, the monkey, a headless game or a window. What
 * they share travels in a Run, which refers to the command line and the two streams and so must
 * not outlive them. Each play function builds its own GameSession first and a game or runner on
 * top of it, and its return value becomes the exit code.
 */
#include "app/farmplay.h"

#include <memory>
#include <ostream>

#include "app/command_line.h"
#include "app/desktop_system.h"
#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/monkey.h"
#include "app/picture_preparation.h"
#include "app/window_measures.h"
#include "app/repo_paths.h"
#include "app/scenario_runner.h"
#include "engine/data/safe_file.h"
#include "frontend/advert_card.h"
#include "frontend/screenshot.h"
#include "frontend/target_platform.h"
#include "frontend/web_page.h"
#include "frontend/window_app.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

struct Run {
  const CommandLine& cl;
  std::filesystem::path program;  // the build puts the prepared pictures beside it
  GamePaths paths;
  std::ostream& out;
  std::ostream& err;

  // Captures the stream and not the Run, since a window game on the web can still log after
  // runFarmplay has returned and its Run is gone.
  LogSink log() const {
    return [&e = err](const std::string& line) { e << line << '\n'; };
  }
  std::string firstScene() const { return cl.scene.empty() ? std::string(scenes::kFirst) : cl.scene; }
  // `--android` turns the back key on anywhere; a window on an Android build has it anyway.
  GameOptions options(bool onAndroid = false) const {
    GameOptions o;
    o.android = cl.android || onAndroid;
    return o;
  }
  AdPresenter headlessAdverts() const {
    return [&e = err](const std::string& caption) { e << "[advert] " << caption << '\n'; };
  }
};

// One line per fault of the first scene; the game cannot start without it.
bool startGame(const Run& run, Game& game) {
  const std::string scene = run.firstScene();
  try {
    game.start(scene);
    return true;
  } catch (const SceneDataError& e) {
    for (const auto& fault : e.faults()) run.err << fault.line() << '\n';
  } catch (const std::exception& e) {
    run.err << "scene \"" << scene << "\" does not load: " << e.what() << '\n';
  }
  return false;
}

// The session is needed for its script registry and its count of scenes; nothing is played, so it
// gets an empty advert presenter. Fault lines go to `out`, being the result asked for, and a
// single fault is enough for exit code 1.
int validate(const Run& run) {
  GameSession session(run.paths, run.log(), {});
  const auto faults = validateAll(run.paths.data, run.paths.assets, session.registry());
  for (const auto& fault : faults) run.out << fault.line() << '\n';
  if (!faults.empty()) return 1;
  run.out << "all " << session.loader().sceneNames().size() << " scene files are valid\n";
  return 0;
}

int playScenario(const Run& run) {
  GameSession session(run.paths, run.log(), run.headlessAdverts());
  HeadlessSystem system;
  ScenarioEnvironment env(session.scenes(), session.ads(), system);
  env.firstScene = run.firstScene();
  env.android = run.cl.android;
  env.shotsDir = run.cl.shots;
  // `env` keeps a lambda that refers to `shots`, so `shots` must live until runScenarioFile
  // returns.
  Screenshots shots(run.paths.assets, run.log());
  env.screenshot = [&shots](const Game& game, const std::string& png, int w, int h, std::string& error) {
    return shots.save(game, png, w, h, error);
  };
  return runScenarioFile(run.cl.run, env, run.out, run.err);
}

int playMonkey(const Run& run) {
  // Adverts would print a line each; the monkey only needs them requested.
  GameSession session(run.paths, run.log(), [](const std::string&) {});
  MonkeyOptions options;
  options.events = *run.cl.monkey;
  options.seed = run.cl.seed.value_or(1);
  options.firstScene = run.firstScene();
  // Started in one scene it keeps to it, to play that one hard; otherwise it roams them all.
  options.stay = !run.cl.scene.empty();
  if (options.stay)
    options.scenes = {run.cl.scene};
  else
    options.scenes.assign(scenes::kAll.begin(), scenes::kAll.end());
  // A run of 200000 events reports every 20000, ten times in all; a shorter one gets 0, which
  // turns progress lines off.
  options.reportEvery = options.events >= 200000 ? options.events / 10 : 0;
  return runMonkey(options, session, run.out, run.err);
}

int playHeadless(const Run& run) {
  GameSession session(run.paths, run.log(), run.headlessAdverts());
  HeadlessSystem system;
  Game game(session.scenes(), session.ads(), system, run.options(), run.log());
  if (!startGame(run, game)) return 1;
  // Each frame advances a fixed 1/60 s, so --frames 60 plays one second of game time however fast
  // it runs; without the option one frame is played.
  for (int i = 0, n = run.cl.frames.value_or(1); i < n; ++i) game.frame(1.0f / 60.0f);
  if (run.cl.screenshot.empty()) return 0;
  std::string error;
  if (Screenshots(run.paths.assets, run.log())
          .save(game, run.cl.screenshot, run.cl.windowWidth, run.cl.windowHeight, error))
    return 0;
  run.err << "farmplay: screenshot " << run.cl.screenshot << " not saved: " << error << '\n';
  return 1;
}

// What the game in a window refers to. The window loop's quit test keeps it alive, since on the
// web that loop outlives playInWindow.
struct WindowPlay {
  // Members are built in the order declared below and destroyed in reverse, so the session is
  // there before the system reads its config, and both before the game that is given them. The
  // advert lambda holds `this`, so a WindowPlay must stay at the address where it was built;
  // sharing it by pointer sees to that.
  explicit WindowPlay(const Run& run)
      : session(run.paths, run.log(), [this](const std::string& caption) { card.showAdvertCard(caption, 2.0f); }),
        system(session.config().links, run.log()),
        game(session.scenes(), session.ads(), system, run.options(targetIsAndroid()), run.log()),
        measures(game, run.out, run.cl.timeFirstFrame, run.cl.tour) {}
  AdvertCard card;
  GameSession session;
  DesktopSystem system;
  Game game;
  WindowMeasures measures;
};

int playInWindow(const Run& run) {
  auto play = std::make_shared<WindowPlay>(run);
  if (!startGame(run, play->game)) return 1;
#ifdef __EMSCRIPTEN__
  farm_web_attach(&play->game);
#endif
  WindowOptions options;
  options.width = run.cl.windowWidth;
  options.height = run.cl.windowHeight;
  options.fullscreen = run.cl.fullscreen;
  options.renderer = parseRendererChoice(run.cl.renderer).value_or(RendererChoice::Automatic);
  // The parser refuses 0, so 0 here can only mean that --frames was not given.
  options.frames = run.cl.frames.value_or(0);
  options.screenshotPath = run.cl.screenshot;
  options.assetsDir = run.paths.assets;
  // For a program at build/farmplay the default is build/pictures.
  options.picturesDir = run.cl.picturesDir.empty() ? run.program.parent_path() / "pictures"
                                                   : std::filesystem::path(run.cl.picturesDir);
  options.advertCard = &play->card;
  options.log = run.log();
#ifdef __EMSCRIPTEN__
  options.filesComing = [] { return farm_web_later_files_in() == 0; };
#endif
  WindowMeasures& measures = play->measures;
  if (run.cl.tour) options.longestSleepSeconds = 1.0 / 60.0;
  // The hooks are set only when something is measured. They hold a plain reference into `play`,
  // valid for as long as the quit test below keeps its shared pointer.
  if (run.cl.timeFirstFrame || run.cl.tour) {
    options.afterPresent = [&measures](int frame) { return measures.afterPresent(frame); };
    options.afterHeldFrame = [&measures] { measures.afterHeldFrame(); };
    options.frameBegins = [&measures] { measures.frameBegins(); };
    options.frameDone = [&measures] { measures.frameDone(); };
  }
  try {
    return runWindow(play->game, options, [play] { return play->system.quitRequested(); });
  } catch (const NoDisplayError& e) {
    run.err << "farmplay: no window can be opened here (" << e.what() << "); try --headless\n";
    return kExitNoDisplay;
  }
}

// The folders given, else the repository's own, found from the program's place.
bool findPaths(const CommandLine& cl, const char* argv0, std::ostream& err, GamePaths& paths) {
  const auto exe = executablePath(argv0);
  paths.data = cl.dataDir.empty() ? findRepoFolder("data", exe) : std::filesystem::path(cl.dataDir);
  paths.assets = cl.assetsDir.empty() ? findRepoFolder("assets", exe) : std::filesystem::path(cl.assetsDir);
  // A folder typed wrongly ends the run and is not replaced by the repository's: the search above
  // happens only when the option is empty.
  if (paths.data.empty() || !data::isFolder(paths.data)) {
    err << "farmplay: no scene data folder found; give one with --data DIR\n";
    return false;
  }
  if (paths.assets.empty() || !data::isFolder(paths.assets)) {
    err << "farmplay: no assets folder found; give one with --assets DIR\n";
    return false;
  }
  return true;
}

}  // namespace

int runFarmplay(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err) {
  // Declared outside the try because `run` below keeps a reference to it while the chosen mode
  // runs.
  CommandLine cl;
  try {
    cl = parseCommandLine(args);
  } catch (const CommandLineError& e) {
    err << "farmplay: " << e.what() << "; " << usageLine() << '\n';
    return kExitUsage;
  }
  if (cl.help) {
    out << usageLine() << '\n';
    return 0;
  }
  Run run{cl, executablePath(argv0), {}, out, err};
  if (!findPaths(cl, argv0, err, run.paths)) return 1;
  // These tests must keep the order of modeOf in command_line.cpp: with --run and --headless both
  // set, testing headless first would play a plain headless game and ignore the scenario.
  if (cl.validate) return validate(run);
  if (!cl.preparePictures.empty()) return preparePictures(run.paths, cl.preparePictures, out, err);
  if (!cl.run.empty()) return playScenario(run);
  if (cl.monkey) return playMonkey(run);
  if (cl.headless) return playHeadless(run);
  return playInWindow(run);
}

}  // namespace farm
