#include "engine/core/invariants.h"

#include <cmath>

#include "engine/events/event_system.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {

namespace {

// Built by appending: "'" + a temporary string trips GCC 12's -Wrestrict, a false alarm.
std::string quoted(const std::string& text) {
  std::string q;
  q += '\'';
  q += text;
  q += '\'';
  return q;
}

constexpr std::size_t kKeptBreaches = 8;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Invariants::breach(std::string what) {
  if (breaches_.size() < kKeptBreaches) breaches_.push_back(std::move(what));
}

void Invariants::sceneLoaded(const Scene& scene) {
  live_.clear();
  for (const auto& o : scene.objects()) live_.insert(o.get());
}

bool Invariants::handlerMayRun(const Script& script, const char* handler) {
  if (live_.count(&script.gameObject())) return true;
  breach(std::string(handler) + " of a " + script.scriptClass().name + " of no object of the loaded scene was about to run");
  return false;
}

void Invariants::pointerHandled(bool wasUp, const EventSystem& events) {
  if (wasUp && events.dragging()) breach("a drag went on after the finger lifted");
}

void Invariants::frameEnded(const FrameState& state) {
  if (!live(state.events.dragTarget())) breach("the drag in progress is on an object of another scene");
  if (!live(state.events.pressedButton())) breach("the button held down is of another scene");
  if (state.particles > kMaxParticles) breach(std::to_string(state.particles) + " particles alive at once");
  if (state.pendingCalls > kMaxPendingCalls) breach(std::to_string(state.pendingCalls) + " delayed calls waiting");
  // Places cost a matrix chain each: twice a second is often enough to see a fall that never ends.
  if (++frames_ % kFramesBetweenPlaces != 0) return;
  for (const auto& o : state.scene.objects()) {
    if (!o->body() && !o->collider()) continue;
    const glm::vec3 at = o->position();
    if (!finite(at)) {
      breach(quoted(o->path()) + " is at no finite place");
      continue;
    }
    const RigidBody2D* body = o->body();
    if (body && body->type == BodyType::Dynamic && body->gravityScale() != 0.0f && o->activeInHierarchy() &&
        at.y < state.viewBottom - kFallMargin)
      breach(quoted(o->path()) + " falls forever: " + std::to_string(int(state.viewBottom - at.y)) +
             " units below the screen");
  }
}

}  // namespace farm
