#include "engine/core/game.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/delayed_call_queue.h"
#include "engine/core/invariants.h"
#include "engine/data/scene_data_error.h"
#include "engine/events/event_system.h"
#include "engine/physics/physics_world.h"
#include "platform/script_class.h"

namespace farm {

namespace {

// A frame's time is a float a hair off the true value (1/90 s, 1/100 s...): summed, frames must
// reach a delayed call's due time, and add up to physics steps, on the frame they truly do.
constexpr double kDueSlack = 1e-4;
// A stalled frame must not freeze the game catching up on physics.
constexpr int kMaxStepsPerFrame = 1000;

const CameraSettings kDefaultCamera{};

}  // namespace

Game::Game(SceneProvider& scenes, AdService& ads, System& system, GameOptions options, LogSink log)
    : provider_(scenes),
      options_(options),
      log_(std::move(log)),
      platform_{*this, *this, *this, *this, system, *this, ads},
      calls_(std::make_unique<DelayedCallQueue>()),
      invariants_(options.checkInvariants ? std::make_unique<Invariants>() : nullptr) {}

// The systems hold pointers into the scene; they are declared after it, so they go first.
Game::~Game() = default;

void Game::start(std::string_view firstScene) {
  pendingLoad_.reset();
  applyLoad(std::string(firstScene));
}

void Game::frame(float dt) {
  if (pendingLoad_) {
    // A request made from here on (start handlers included) is for the next frame.
    const std::string name = *pendingLoad_;
    pendingLoad_.reset();
    try {
      applyLoad(name);
    } catch (const std::exception& e) {
      // Every fault of a broken file, not only the first: they are what a scene author has to fix.
      const auto* faults = dynamic_cast<const SceneDataError*>(&e);
      const std::string why = faults ? std::to_string(faults->faults().size()) + " fault(s)" + faults->lines("\n  ")
                                     : std::string(e.what());
      if (log_) log_("scene '" + name + "' failed to load, staying in '" + currentScene() + "': " + why);
      time_ += dt;
    }
  } else {
    time_ += dt;
  }
  if (!scene_) return;
  runStarts();
  runInput();
  runUpdates();
  runDelayedCalls();
  stepPhysics(dt);
  animation_->update(dt);
  events_->advance(dt);
  particles_->update(dt);
  sounds_->update(dt);
  if (audio_) audio_->update(*scene_, dt);
  drawListBuilt_ = false;
  if (invariants_) {
    const float bottom = scene_->camera.centre.y - viewSize().y * 0.5f;
    invariants_->frameEnded({*scene_, *events_, particles_->liveCount(), *calls_, bottom, drawList(),
                             calls_->nextDue().value_or(std::numeric_limits<double>::infinity()) - time_});
  }
}

// The new scene is built before the old one goes, so a broken file leaves the game where it was.
// Pointer events queued since the last frame stay queued: they come after the load in frame order.
void Game::applyLoad(const std::string& name) {
  std::unique_ptr<Scene> next = provider_.load(name, platform_);
  drawList_ = {};
  drawListBuilt_ = false;
  events_.reset();
  animation_.reset();
  particles_.reset();
  sounds_.reset();
  physics_.reset();
  calls_->clear();
  scene_ = std::move(next);
  physics_ = std::make_unique<PhysicsWorld>(*scene_);
  events_ = std::make_unique<EventSystem>(*scene_, options_.screenSize);
  animation_ = std::make_unique<AnimationSystem>(*scene_, log_);
  particles_ = std::make_unique<ParticleSystem>(*scene_);
  sounds_ = std::make_unique<AudioSystem>(*scene_);
  if (invariants_) invariants_->sceneLoaded(*scene_);
  if (log_)
    for (const auto& note : scene_->notes) log_(note);
  time_ = 0.0;
  physicsAccumulator_ = 0.0f;
  for (PresentationListener* listener : listeners_) listener->sceneShown(*scene_);
}

// Creation order; an object that starts switched off starts when it is first on.
void Game::runStarts() {
  for (const auto& o : scene_->objects())
    for (const auto& s : o->scripts()) {
      Script& script = *s;
      if (script.started || !script.enabled() || !o->activeInHierarchy()) continue;
      script.started = true;
      guarded(script, "start", [&] { script.start(); });
    }
}

void Game::runInput() {
  const std::vector<QueuedPointer> events = std::move(queued_);
  queued_.clear();
  for (const auto& e : events) {
    pointer_ = e.screen;
    const GameObject* dragged = events_->dragging() ? events_->dragTarget() : nullptr;
    const GameObject* pressed = events_->pressedButton();
    handlePointer(e);
    if (invariants_)
      invariants_->pointerHandled({e.kind == PointerEvent::Down, e.kind == PointerEvent::Up, dragged, pressed, *scene_,
                                   *events_, options_.screenSize});
  }
}

void Game::handlePointer(const QueuedPointer& e) {
  switch (e.kind) {
    case PointerEvent::Down: {
      const std::vector<UiEvent> pressed = events_->press(e.screen);
      if (const GameObject* button = events_->pressedButton())
        for (PresentationListener* listener : listeners_) listener->buttonPressed(*button);
      return deliver(pressed);
    }
    case PointerEvent::Move: return deliver(events_->move(e.screen));
    case PointerEvent::Up: deliver(events_->release(e.screen)); return deliver(events_->finishRelease(e.screen));
  }
}

void Game::runUpdates() {
  for (const auto& o : scene_->objects())
    for (const auto& s : o->scripts()) {
      Script& script = *s;
      if (!script.started || !script.enabled() || !o->activeInHierarchy()) continue;
      guarded(script, "update", [&] { script.update(); });
    }
}

// Only the calls due when the stage begins run; one requested meanwhile waits for the next frame.
void Game::runDelayedCalls() {
  for (const auto& call : calls_->takeDue(time_ + kDueSlack)) invokeNamed(*call.script, call.method, " (delayed call)");
}

void Game::stepPhysics(float dt) {
  physicsAccumulator_ += dt;
  int steps = 0;
  while (physicsAccumulator_ + kDueSlack >= options_.fixedStep && steps < kMaxStepsPerFrame) {
    physicsAccumulator_ -= options_.fixedStep;
    ++steps;
    bool touching = true;
    for (const auto& d : physics_->step(options_.fixedStep)) {
      if (!d.sameContact) touching = d.stillTouching();
      if (touching && d.self && d.other) deliverContact(*d.self, *d.other);
    }
  }
  if (steps == kMaxStepsPerFrame) physicsAccumulator_ = 0.0f;
}

// A sound marked for contacts is the scene data's way to answer a bump that no script plays for.
void Game::deliverContact(GameObject& self, GameObject& other) {
  if (AudioSource* sound = self.audio(); sound && sound->playOnContact) sound->play();
  for (const auto& s : self.scripts()) {
    Script& script = *s;
    guarded(script, "onContact", [&] { script.onContact(other); });
  }
}

void Game::deliver(const std::vector<UiEvent>& events) {
  for (const UiEvent& e : events) {
    if (e.kind == UiEvent::Kind::Call) {
      if (e.script) callMethod(*e.script, e.method);
      continue;
    }
    const bool end = e.kind == UiEvent::Kind::EndDrag;
    for (const auto& s : e.target->scripts()) {
      Script& script = *s;
      if (!script.scriptClass().handlesDrag || !script.enabled()) continue;
      if (!e.target->activeInHierarchy()) break;  // an earlier script switched it off
      guarded(script, end ? "onEndDrag" : "onDrag", [&] { end ? script.onEndDrag() : script.onDrag(); });
    }
  }
}

void Game::guarded(Script& script, const char* handler, const std::function<void()>& body) {
  if (invariants_ && !invariants_->handlerMayRun(script, handler)) return;
  try {
    body();
  } catch (const MissingReference& e) {
    if (log_)
      log_(script.scriptClass().name + " on '" + script.gameObject().path() + "': field '" + e.field() +
           "' is empty (in " + handler + ")");
  } catch (const std::exception& e) {
    if (log_)
      log_(script.scriptClass().name + " on '" + script.gameObject().path() + "': " + e.what() + " (in " + handler +
           ")");
  }
}

void Game::callMethod(Script& script, const std::string& method) { invokeNamed(script, method, ""); }

void Game::invokeNamed(Script& script, const std::string& method, const char* via) {
  const ScriptClass& cls = script.scriptClass();
  const MethodInfo* info = cls.method(method);
  if (!info) {
    if (unknownMethods_.insert({cls.name, method + via}).second && log_)
      log_(cls.name + " has no method '" + method + "'" + via);
    return;
  }
  guarded(script, method.c_str(), [&] { info->call(script); });
}

// A finger reaches only the window: a mouse dragged past its edge (SDL keeps reporting it
// while the button is held) is held at the edge, so nothing is carried out of sight, and a
// value that is not a number goes to the middle.
glm::vec2 Game::onScreen(glm::vec2 screen) const {
  const glm::vec2 size = options_.screenSize;
  for (int i = 0; i < 2; ++i)
    screen[i] = std::isfinite(screen[i]) ? std::clamp(screen[i], 0.0f, size[i]) : size[i] * 0.5f;
  return screen;
}

void Game::pointerDown(glm::vec2 screen) { queued_.push_back({PointerEvent::Down, onScreen(screen)}); }
void Game::pointerMove(glm::vec2 screen) { queued_.push_back({PointerEvent::Move, onScreen(screen)}); }
void Game::pointerUp(glm::vec2 screen) { queued_.push_back({PointerEvent::Up, onScreen(screen)}); }
void Game::setBackKey(bool held) {
  if (held && !backKey_ && invariants_) invariants_->backKeyPressed();
  backKey_ = held;
}
void Game::setAndroid(bool on) { options_.android = on; }
// A minimised window reports no size; the last real one keeps the camera's view meaningful.
void Game::setScreenSize(glm::vec2 pixels) {
  if (pixels.x > 0.0f && pixels.y > 0.0f) options_.screenSize = pixels;
}
void Game::setAudioOutput(AudioOutput* output) { audio_ = output; }
void Game::addListener(PresentationListener& listener) { listeners_.push_back(&listener); }
void Game::removeListener(PresentationListener& listener) { std::erase(listeners_, &listener); }

std::size_t Game::pendingCalls() const { return calls_->size(); }

// A later request in the same frame replaces an earlier one: the last asked-for scene loads.
void Game::loadScene(std::string_view name) { pendingLoad_ = std::string(name); }

const DrawList& Game::drawList() const {
  if (!drawListBuilt_ && scene_) drawList_.rebuild(*scene_, options_.screenSize);
  drawListBuilt_ = scene_ != nullptr;
  return drawList_;
}

const std::string& Game::currentScene() const { return scene_ ? scene_->name() : noName_; }

glm::vec2 Game::pointerPosition() const { return pointer_; }
bool Game::backKeyHeld() const { return backKey_; }
bool Game::isAndroid() const { return options_.android; }

const CameraSettings& Game::cameraSettings() const { return scene_ ? scene_->camera : kDefaultCamera; }

glm::vec2 Game::viewSize() const { return cameraSettings().visibleSize(options_.screenSize); }

glm::vec3 Game::screenToWorld(const glm::vec3& screen) const {
  const CameraSettings& cam = cameraSettings();
  return {cam.toWorld(glm::vec2(screen), options_.screenSize), cam.z() + screen.z};
}

glm::vec3 Game::worldToScreen(const glm::vec3& world) const {
  const CameraSettings& cam = cameraSettings();
  return {cam.toPixels(glm::vec2(world), options_.screenSize), world.z - cam.z()};
}

const std::string& Game::pressedControlName() const { return events_ ? events_->selectedName() : noName_; }

bool Game::atRest() const {
  if (!scene_ || pendingLoad_ || !queued_.empty() || events_->dragging()) return false;
  for (const auto& o : scene_->objects())
    for (const auto& s : o->scripts())
      if (!s->started && s->enabled() && o->activeInHierarchy()) return false;
  return !animation_->playing() && particles_->idle() && physics_->settled();
}

std::optional<double> Game::secondsToNextCall() const {
  const std::optional<double> due = calls_->nextDue();
  if (!due) return std::nullopt;
  return std::max(0.0, *due - kDueSlack - time_);
}

void Game::restFor(double seconds) {
  if (!scene_ || !(seconds > 0.0)) return;
  time_ += seconds;
  drawListBuilt_ = false;
  const auto dt = float(seconds);
  animation_->update(dt);
  particles_->update(dt);
  sounds_->update(dt);
  if (audio_) audio_->update(*scene_, dt);
}

void Game::request(Script& script, std::string_view method, float delaySeconds) {
  calls_->request(script, method, time_ + delaySeconds);
}

}  // namespace farm
