#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/draw_list.h"
#include "engine/core/presentation_listener.h"
#include "engine/core/scene.h"
#include "platform/script.h"
#include "platform/services.h"

namespace farm {

class DelayedCallQueue;
class EventSystem;
class PhysicsWorld;
class AnimationSystem;
class ParticleSystem;
class AudioSystem;
class Invariants;
struct UiEvent;

// Builds a scene by name; throws SceneDataError (engine/data) on bad data.
class SceneProvider {
 public:
  virtual ~SceneProvider() = default;
  virtual std::unique_ptr<Scene> load(std::string_view sceneName, Platform& platform) = 0;
};

// Sound output, when there is one (the window build); headless runs have none.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void update(Scene& scene, float dt) = 0;  // hands play/stop requests to the mixer
};

struct GameOptions {
  bool android = false;
  glm::vec2 screenSize{1920.0f, 1080.0f};
  float fixedStep = 1.0f / 60.0f;  // physics
  bool checkInvariants = false;    // the random player's self-checks (engine/core/invariants.h)
};

// One line per fault the game survives (empty reference used, unknown method
// asked for); the frontend prints them, tests read them.
using LogSink = std::function<void(const std::string&)>;
// `log`, or standard error when none is given.
inline LogSink orStandardError(LogSink log) {
  if (log) return log;
  return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

// The game loop on one scene at a time, headless. One frame runs, in order:
// the scene load asked for last frame; start handlers; input events; update
// handlers; due delayed calls; fixed physics steps, then contact handlers;
// animators, particles, sounds; last, the list of what is drawn. Drawing it is the frontend's,
// after frame().
class Game : private SceneLoading, private Input, private Camera, private UiEvents, private DelayedCalls {
 public:
  Game(SceneProvider& scenes, AdService& ads, System& system, GameOptions options, LogSink log = {});
  ~Game();

  // Loads the first scene at once (throws SceneDataError if it is broken).
  void start(std::string_view firstScene);
  void frame(float dt);

  // Input, as the frontend or the scenario runner feeds it, handled in the next frame.
  void pointerDown(glm::vec2 screen);
  void pointerMove(glm::vec2 screen);
  void pointerUp(glm::vec2 screen);
  void setBackKey(bool held);
  void setAndroid(bool on);
  void setScreenSize(glm::vec2 pixels);
  void setAudioOutput(AudioOutput* output);
  // Told of each scene change and button press until removed; it outlives that.
  void addListener(PresentationListener& listener);
  void removeListener(PresentationListener& listener);

  Scene& scene() const { return *scene_; }
  float time() const { return float(time_); }  // game seconds since the scene loaded
  glm::vec2 screenSize() const { return options_.screenSize; }
  const Camera& camera() const { return *this; }
  Platform& platform() { return platform_; }
  EventSystem& events() { return *events_; }
  ParticleSystem& particles() { return *particles_; }
  PhysicsWorld& physics() { return *physics_; }
  const std::optional<std::string>& pendingLoad() const { return pendingLoad_; }
  // What the scene shows, in drawing order: built at most once a frame, when first asked for
  // after the frame (or the load).
  const DrawList& drawList() const;

  // Runs a handler with the fault rule: an empty reference ends that handler
  // with one log line naming the script, its object and the field.
  void guarded(Script& script, const char* handler, const std::function<void()>& body);
  // Calls a named method (delayed call or button binding); unknown names run nothing.
  void callMethod(Script& script, const std::string& method);
  // The contact stage for one contact that began: every script on `self`,
  // enabled or not, active or not, gets onContact(other).
  void deliverContact(GameObject& self, GameObject& other);
  // What the pointer asked for, in order: bindings run by name, a drag step goes to each
  // drag-taking script of its target enabled then, while the target stays active.
  void deliver(const std::vector<UiEvent>& events);

  const ParticleSystem& particles() const { return *particles_; }
  // The visible world area: the scene camera's view size widened to the screen's aspect.
  glm::vec2 viewSize() const;
  std::size_t pendingCalls() const;  // delayed calls not yet run

  // For a window that sleeps instead of drawing the same picture again. Whether the next frame,
  // given no input and no delayed call due, would change nothing: no load or input waiting, no
  // script to start, no animation playing, no particle alive, no body moving, no drag. Scripts
  // see no clock, so their update handlers then do what they did this frame.
  bool atRest() const;
  // Game seconds until the earliest delayed call is due; none when none is pending.
  std::optional<double> secondsToNextCall() const;
  // Time passing over a scene at rest, so the clock, delayed calls and sounds keep real time
  // across a sleep: the clock and the sounds run on (a one-shot ends on time); there is
  // nothing for scripts or physics to do.
  void restFor(double seconds);
  // With GameOptions::checkInvariants: what broke so far (never null then).
  const Invariants* invariants() const { return invariants_.get(); }

 private:
  // SceneLoading
  void loadScene(std::string_view name) override;
  const std::string& currentScene() const override;
  // Input
  glm::vec2 pointerPosition() const override;
  bool backKeyHeld() const override;
  bool isAndroid() const override;
  // Camera
  glm::vec3 screenToWorld(const glm::vec3& screen) const override;
  glm::vec3 worldToScreen(const glm::vec3& world) const override;
  // UiEvents
  const std::string& pressedControlName() const override;
  // DelayedCalls
  void request(Script& script, std::string_view method, float delaySeconds) override;

  enum class PointerEvent { Down, Move, Up };
  struct QueuedPointer {
    PointerEvent kind;
    glm::vec2 screen;
  };

  void applyLoad(const std::string& name);
  void runStarts();
  void runInput();
  void handlePointer(const QueuedPointer& event);
  void runUpdates();
  void runDelayedCalls();
  void stepPhysics(float dt);
  void invokeNamed(Script& script, const std::string& method, const char* via);
  glm::vec2 onScreen(glm::vec2 screen) const;
  const CameraSettings& cameraSettings() const;

  SceneProvider& provider_;
  GameOptions options_;
  LogSink log_;
  Platform platform_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<DelayedCallQueue> calls_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<ParticleSystem> particles_;
  std::unique_ptr<AudioSystem> sounds_;
  std::unique_ptr<Invariants> invariants_;
  mutable DrawList drawList_;
  mutable bool drawListBuilt_ = false;
  AudioOutput* audio_ = nullptr;
  std::vector<PresentationListener*> listeners_;
  std::optional<std::string> pendingLoad_;
  double time_ = 0.0;  // summed in double, so due times stay exact to the frame over long visits
  float physicsAccumulator_ = 0.0f;
  bool backKey_ = false;
  glm::vec2 pointer_{0.0f};
  std::vector<QueuedPointer> queued_;
  std::set<std::pair<std::string, std::string>> unknownMethods_;  // (class, method) already logged
  const std::string noName_;
};

}  // namespace farm
