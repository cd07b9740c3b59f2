#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/selector.h"
#include "engine/core/game.h"
#include "engine/events/touch_point.h"
#include "shell/ad_layer.h"

namespace farm {

class HeadlessSystem;

// Draws the game's current frame into a PNG; false with `error` set when it can't.
using ScreenshotFn = std::function<bool(const Game&, const std::string& png, int w, int h, std::string& error)>;

// What a scenario plays against: the real scene data, adverts and system records.
struct ScenarioEnvironment {
  ScenarioEnvironment(SceneProvider& s, AdLayer& a, HeadlessSystem& sys) : scenes(s), ads(a), system(sys) {}

  SceneProvider& scenes;
  AdLayer& ads;  // its requests are what `expect advert` reads
  HeadlessSystem& system;
  std::string firstScene = "MAINSCENE";
  bool android = false;
  glm::vec2 screenSize{1920.0f, 1080.0f};
  std::string shotsDir = "out/screenshots";
  ScreenshotFn screenshot;  // empty: screenshots are skipped with a note
};

// A step that did not hold: an expectation, or an action that could not be done.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure that leaves nothing to play on, whatever the step: the scene did not load.
class ScenarioAbort : public ScenarioFailure {
 public:
  using ScenarioFailure::ScenarioFailure;
};

// Where the pointer goes: an object's on-screen centre, a world point, or a
// world offset from where the pointer is.
struct PointTarget {
  std::optional<Selector> object;
  glm::vec2 world{0.0f};
  bool offset = false;
};

// The running game as the scenario commands drive it, at a fixed 60 frames a second.
class ScenarioContext {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kMaxStepPixels = 8.0f;
  static constexpr float kMaxMovePixels = 20000.0f;

  ScenarioContext(ScenarioEnvironment& env, std::ostream& out, std::ostream& log);
  ~ScenarioContext();

  void startScene(const std::string& name);
  Game& game();  // starts the first scene on first use
  Scene& scene() { return game().scene(); }
  GameObject& object(const Selector& selector);  // throws ScenarioFailure

  // The pointer. Each input event is one frame; a move is cut into steps of at
  // most kMaxStepPixels, one frame each, so the drag threshold is crossed and
  // contacts have frames to begin.
  glm::vec2 reachable(const Selector& selector, const std::string& verb);  // screen point, checked
  // Why no finger reaches `target`: what `expect touchable` and a refused press print.
  std::string untouchable(const GameObject& target, const TouchSearch& search);
  glm::vec2 screenPoint(const PointTarget& target);
  void press(glm::vec2 screen);
  void moveTo(glm::vec2 screen);
  void release();
  bool pointerDown() const { return down_; }
  void frames(int count);
  void setAndroid(bool on);
  void setBackKey(bool held);

  // Records since the last look.
  std::vector<std::string> takeAdverts();
  std::vector<std::string> takeLinks();
  int quits() const;
  std::vector<std::string> takeLog();

  void screenshot(const std::string& file, int width, int height);
  std::ostream& out() { return out_; }

  // Throws "expected X, got Y" unless ok.
  static void expect(bool ok, const std::string& expected, const std::string& actual);

 private:
  void logLine(const std::string& line);
  bool onScreen(glm::vec2 screen);
  glm::vec2 toScreen(const glm::vec3& world);

  ScenarioEnvironment& env_;
  std::ostream& out_;
  std::ostream& log_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> logLines_;
  glm::vec2 pointer_{0.0f};
  bool down_ = false;
  bool android_ = false;
};

// The world point at the middle of what the child sees of an object: its
// image, else its collider, else its origin.
glm::vec3 visibleCentre(const GameObject& object);

}  // namespace farm
