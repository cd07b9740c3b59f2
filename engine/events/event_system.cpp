#include "engine/events/event_system.h"

#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>

#include "engine/core/game.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {

namespace {

// Whether a world point lies on an image's rectangle, seen flat on x/y.
bool imageCovers(const GameObject& object, const Image& image, glm::vec2 world) {
  const glm::mat4 m = object.localToWorld();
  const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
  const float det = glm::determinant(linear);
  if (det == 0.0f) return false;  // squashed flat: covers nothing
  const glm::vec2 local = glm::inverse(linear) * (world - glm::vec2(m[3]));
  const glm::vec2 low = image.lowCorner();
  const glm::vec2 high = image.highCorner();
  return local.x >= low.x && local.x <= high.x && local.y >= low.y && local.y <= high.y;
}

bool hittable(const GameObject& object) {
  const Image* image = object.image();
  return image && image->enabled() && image->raycastTarget && object.activeInHierarchy();
}

GameObject* nearestButton(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if (o->button()) return o;
  return nullptr;
}

bool takesDrags(const GameObject& object) {
  for (const auto& s : object.scripts())
    if (s->scriptClass().handlesDrag) return true;
  return false;
}

}  // namespace

GameObject* EventSystem::nearestDragTarget(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if (takesDrags(*o)) return o;
  return nullptr;
}

EventSystem::EventSystem(Scene& scene, const Camera& camera, Game& game) : scene_(scene), camera_(camera), game_(game) {}

GameObject* EventSystem::hitTest(glm::vec2 screen) const {
  const glm::vec2 world{camera_.screenToWorld({screen.x, screen.y, 0.0f})};
  GameObject* top = nullptr;
  scene_.forEachInHierarchy([&](GameObject& o) {
    if (hittable(o) && imageCovers(o, *o.image(), world)) top = &o;  // later ones are drawn above
  });
  return top;
}

void EventSystem::runBindings(const std::vector<MethodBinding>& bindings) {
  const std::vector<MethodBinding> copy = bindings;  // the list stays valid whatever a handler does
  for (const auto& b : copy)
    if (b.script) game_.callMethod(*b.script, b.method);
}

void EventSystem::press(glm::vec2 screen) {
  down_ = true;
  dragging_ = false;
  dragTarget_ = nullptr;
  pressAt_ = screen;
  pressed_ = hitTest(screen);
  pressButton_ = nearestButton(pressed_);
  if (pressButton_ && !pressButton_->button()->enabled()) pressButton_ = nullptr;  // takes no press
  if (!pressButton_) return;
  selected_ = pressButton_->name();
  runBindings(pressButton_->button()->onPress);
}

void EventSystem::move(glm::vec2 screen) {
  if (!down_) return;
  if (!dragging_) {
    if (glm::distance(screen, pressAt_) <= kDragThresholdPixels) return;
    // With nothing to drag, a wandering finger is still a tap (a click if it ends on the button).
    dragTarget_ = nearestDragTarget(pressed_);
    if (!dragTarget_) return;
    dragging_ = true;
  }
  deliverDrag(&Script::onDrag, "onDrag");
}

void EventSystem::release(glm::vec2 screen) {
  if (!down_) return;
  down_ = false;
  // Pointer up comes before the click and the drag end, as the event order of the UI has it.
  if (pressButton_) runBindings(pressButton_->button()->onRelease);
  if (dragging_) {
    deliverDrag(&Script::onEndDrag, "onEndDrag");
  } else if (pressButton_ && nearestButton(hitTest(screen)) == pressButton_ && pressButton_->button()->enabled()) {
    selected_ = pressButton_->name();
    runBindings(pressButton_->button()->onClick);
  }
  dragging_ = false;
  dragTarget_ = nullptr;
  pressed_ = nullptr;
  pressButton_ = nullptr;
}

void EventSystem::deliverDrag(void (Script::*handler)(), const char* name) {
  if (!dragTarget_) return;
  for (const auto& s : dragTarget_->scripts()) {
    Script& script = *s;
    if (!script.scriptClass().handlesDrag || !script.enabled()) continue;
    if (!dragTarget_->activeInHierarchy()) return;  // an earlier script switched it off
    game_.guarded(script, name, [&] { (script.*handler)(); });
  }
}

}  // namespace farm
