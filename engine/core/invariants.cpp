#include "engine/core/invariants.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/delayed_call_queue.h"
#include "engine/core/draw_list.h"
#include "engine/events/event_system.h"
#include "engine/events/touch_point.h"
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

// Closer than this from one frame to the next, a thing lies still.
constexpr float kStillDistance = 1e-4f;

bool hasEnabledDragScript(const GameObject& o) {
  for (const auto& s : o.scripts())
    if (s->scriptClass().handlesDrag && s->enabled()) return true;
  return false;
}

// A picture of `part` the pointer hits, from which a drag goes to `whole`.
bool startsDragsOf(const GameObject& part, const GameObject& whole) {
  const Image* image = part.image();
  if (image && image->enabled() && image->raycastTarget &&
      EventSystem::nearestDragTarget(const_cast<GameObject*>(&part)) == &whole)
    return true;
  for (const GameObject* child : part.children())
    if (startsDragsOf(*child, whole)) return true;
  return false;
}

// What the child can drag: an active object with an enabled drag script and a picture
// that takes the finger to it (a bare holder of a script takes drags from nothing).
bool childCanDrag(const GameObject& o) {
  return o.activeInHierarchy() && hasEnabledDragScript(o) && startsDragsOf(o, o);
}

// A delayed call of its own or of a holder is about to change it: a bar that has slid out
// of sight is switched off a moment later.
bool callPending(const DelayedCallQueue& calls, const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (calls.hasCallFor(*p)) return true;
  return false;
}

// No delayed call is due while the look lasts (a farm map's sound 15 s on is no change to
// wait for) and no animation is on its way (a bar sliding in, a popup growing).
bool sceneAtRest(const Scene& scene, double secondsToNextCall, int framesLeft) {
  constexpr double kFrameSeconds = 1.0 / 60.0;  // the random player's frame
  if (secondsToNextCall <= framesLeft * kFrameSeconds) return false;
  for (const auto& o : scene.objects()) {
    const Animator* a = o->animator();
    if (!a || !a->enabled() || !a->controller || !o->activeInHierarchy()) continue;
    const AnimationState* state = a->controller->find(a->currentState());
    if (state && !state->loop && a->stateTime() < state->length) return false;
  }
  return true;
}

bool answers(const GameObject& hit) {
  for (const GameObject* o = &hit; o; o = o->parent())
    if (o->button()) return true;
  return EventSystem::nearestDragTarget(const_cast<GameObject*>(&hit)) != nullptr;
}

bool pressable(const GameObject& o) {
  const Image* image = o.image();
  return o.button() && o.button()->enabled() && image && image->enabled() && image->raycastTarget &&
         o.activeInHierarchy();
}

std::string whyUntouchable(const TouchSearch& search) {
  if (!search.hittable) return "nothing of it can be hit";
  if (!search.onScreen) return "it is off the screen";
  if (search.cover) return "it is under " + quoted(search.cover->path());
  return "nothing of it on the screen can be hit";
}

}  // namespace

void Invariants::breach(std::string what) {
  if (breaches_.size() < kKeptBreaches) breaches_.push_back(std::move(what));
}

void Invariants::sceneLoaded(const Scene& scene) {
  settleFramesLeft_ = 0;
  rest_.clear();
  touchableAtDragStart_.clear();
  live_.clear();
  for (const auto& o : scene.objects()) live_.insert(o.get());
}

bool Invariants::handlerMayRun(const Script& script, const char* handler) {
  if (live_.count(&script.gameObject())) return true;
  breach(std::string(handler) + " of a " + script.scriptClass().name +
         " of no object of the loaded scene was about to run");
  return false;
}

void Invariants::pointerHandled(const PointerState& state) {
  if (state.wasUp && state.events.dragging()) breach("a drag went on after the finger lifted");
  if (state.wasDown) settleFramesLeft_ = 0;  // the child plays on: this is no longer the release's outcome
  if (!state.dragged && state.events.dragging()) {
    touchableAtDragStart_.clear();
    const DrawList drawn = DrawList::of(state.scene, state.screenSize);
    for (const auto& o : state.scene.objects())
      if (childCanDrag(*o) && findTouchPoint(drawn, *o).point) touchableAtDragStart_.insert(o.get());
  }
  if (!state.wasUp) return;
  // After a drag what it carried is looked at, after a tap the buttons (a bar it opened).
  if (!state.dragged) touchableAtDragStart_.clear();
  const GameObject* released = state.dragged ? state.dragged : state.pressed;
  lastDrag_ = released ? quoted(released->path()) : std::string("the finger");
  settleFramesLeft_ = kSettleFrames;
  buttonsChecked_ = state.dragged != nullptr;
  sceneStillFrames_ = 0;
  rest_.clear();
}

void Invariants::frameEnded(const FrameState& state) {
  if (!live(state.events.dragTarget())) breach("the drag in progress is on an object of another scene");
  if (!live(state.events.pressedButton())) breach("the button held down is of another scene");
  if (state.particles > kMaxParticles) breach(std::to_string(state.particles) + " particles alive at once");
  if (state.calls.size() > kMaxPendingCalls) breach(std::to_string(state.calls.size()) + " delayed calls waiting");
  if (settling()) checkSettling(state);
  // Places cost a matrix chain each: twice a second is often enough to see a fall that never ends.
  if (++frames_ % kFramesBetweenPlaces == 0) checkPlaces(state);
}

void Invariants::checkPlaces(const FrameState& state) {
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

// A thing is at rest once it has not moved for kStillFrames and no delayed call of its
// own or of a holder is due (an egg that lies broken is about to go); what never rests
// (a fish swimming with its holder) is not checked.
void Invariants::checkSettling(const FrameState& state) {
  bool allChecked = true;
  for (const auto& o : state.scene.objects()) {
    if (!touchableAtDragStart_.count(o.get()) || !childCanDrag(*o)) continue;
    const glm::vec3 at = o->position();
    auto [it, fresh] = rest_.try_emplace(o.get(), Rest{at});
    Rest& rest = it->second;
    if (!fresh && glm::distance(rest.at, at) <= kStillDistance) {
      ++rest.stillFrames;
    } else {
      rest.at = at;
      rest.stillFrames = 0;
    }
    if (!rest.checked && rest.stillFrames >= kStillFrames && !callPending(state.calls, *o)) {
      rest.checked = true;
      checkTouchable(state, *o);
    }
    allChecked = allChecked && rest.checked;
  }
  if (!buttonsChecked_) {
    sceneStillFrames_ = sceneAtRest(state.scene, state.secondsToNextCall, settleFramesLeft_) ? sceneStillFrames_ + 1
                                                                                             : 0;
    if (sceneStillFrames_ >= kStillFrames) {
      buttonsChecked_ = true;
      checkButtons(state);
    }
  }
  allChecked = allChecked && buttonsChecked_;
  settleFramesLeft_ = allChecked ? 0 : settleFramesLeft_ - 1;
  if (settleFramesLeft_ == 0 && !allChecked) checkStillMoving(state);
}

// What is still on its way when the time is up may go on moving (a fish with its swim),
// but not out of sight: a piece that sinks slowly out of the bottom never comes back.
void Invariants::checkStillMoving(const FrameState& state) {
  for (const auto& o : state.scene.objects()) {  // in scene order, so the same play breaks the same way
    const GameObject* object = o.get();
    const auto rest = rest_.find(object);
    if (rest == rest_.end() || rest->second.checked || !childCanDrag(*object) || callPending(state.calls, *object))
      continue;
    const TouchSearch search = findTouchPoint(state.drawn, *object);
    if (search.hittable && !search.onScreen)
      breach(quoted(object->path()) + " could be touched as the drag of " + lastDrag_ + " began, and " +
             std::to_string(kSettleFrames) + " frames after that was let go it is still moving, out of sight");
  }
}

// Under another thing the child can drag it is not lost: the child moves that away first.
static bool movable(const GameObject& cover) {
  const GameObject* whole = EventSystem::nearestDragTarget(const_cast<GameObject*>(&cover));
  return whole && childCanDrag(*whole);
}

// A popup's dim over the whole screen (the back key held in the middle of a drag opens one) hides
// what lies under it only until the child closes it: one thing that answers nothing is hit at
// three or four of the screen's edge midpoints.
static bool modalOpen(const DrawList& drawn) {
  const glm::vec2 screen = drawn.screenSize();
  const glm::vec2 points[]{
      {screen.x / 2, 2}, {screen.x / 2, screen.y - 2}, {2, screen.y / 2}, {screen.x - 2, screen.y / 2}};
  std::vector<const GameObject*> hits;
  for (glm::vec2 p : points)
    if (const GameObject* hit = drawn.hitTest(p); hit && !answers(*hit)) hits.push_back(hit);
  for (const GameObject* hit : hits)
    if (std::count(hits.begin(), hits.end(), hit) >= 3) return true;
  return false;
}

void Invariants::checkTouchable(const FrameState& state, const GameObject& object) {
  const TouchSearch search = findTouchPoint(state.drawn, object);
  if (search.point) return;
  for (const GameObject* cover : search.covers)
    if (movable(*cover)) return;
  if (modalOpen(state.drawn)) return;
  breach(quoted(object.path()) + " could be touched as the drag of " + lastDrag_ +
         " began, and no finger can touch it once that was let go and all came to rest: " + whyUntouchable(search));
}

// A press that lands on a button's picture reaches it or something else that answers;
// where a picture that answers nothing lies over part of it, a press there is lost.
void Invariants::checkButtons(const FrameState& state) {
  for (const auto& o : state.scene.objects()) {
    if (!pressable(*o)) continue;
    bool reached = false;
    const GameObject* dead = nullptr;
    for (const GameObject* hit : hitsOverPicture(state.drawn, *o)) {
      if (hit && hit->isWithin(*o))
        reached = true;
      else if (hit && !dead && !answers(*hit))
        dead = hit;
    }
    if (reached && dead)
      breach("part of the button " + quoted(o->path()) + " lies under " + quoted(dead->path()) +
             ", which answers nothing, once " + lastDrag_ + " was let go and all came to rest");
  }
}

}  // namespace farm
