#include "engine/events/event_system.h"

#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>

#include "engine/core/game.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {

namespace {

constexpr float kReferenceWidth = 1920.0f;  // the screen the layouts and touch areas are measured on
constexpr float kWiggleReferencePixels = 14.0f;
constexpr float kWiggleShakes = 3.0f;

// Where a world point lies on an image: on its picture, and on its touch area, seen flat on x/y.
struct Cover {
  bool picture = false;
  bool area = false;
};

Cover imageCovers(const GameObject& object, const Image& image, glm::vec2 world, float worldPerReferencePixel) {
  const glm::mat4 m = object.localToWorld();
  const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
  const float det = glm::determinant(linear);
  if (det == 0.0f) return {};  // squashed flat: covers nothing
  const glm::vec2 local = glm::inverse(linear) * (world - glm::vec2(m[3]));
  const glm::vec2 low = image.lowCorner();
  const glm::vec2 high = image.highCorner();
  Cover cover;
  cover.picture = local.x >= low.x && local.x <= high.x && local.y >= low.y && local.y <= high.y;
  if (cover.picture || image.touchSide <= 0.0f) return cover;
  // The least side in this picture's own units, along each of its axes as drawn.
  const glm::vec2 drawnScale{glm::length(linear[0]), glm::length(linear[1])};
  const glm::vec2 least = glm::vec2(image.touchSide * worldPerReferencePixel) / drawnScale;
  const glm::vec2 half = glm::max(image.size, least) * 0.5f;
  const glm::vec2 from = glm::abs(local - image.middle());
  cover.area = from.x <= half.x && from.y <= half.y;
  return cover;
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

bool answersTap(const GameObject& object) {
  return (object.image() && object.image()->wiggleOnTap) || (object.audio() && object.audio()->playOnTap);
}

// Something a finger acts on: a button, a prop that drags, or a tap answer, from the hit object upward.
bool actsOnTouch(const GameObject* hit) {
  for (const GameObject* o = hit; o; o = o->parent())
    if (o->button() || takesDrags(*o) || answersTap(*o)) return true;
  return false;
}

GameObject* nearestTapAnswer(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if (answersTap(*o)) return o;
  return nullptr;
}

void collectImages(GameObject& o, std::vector<Image*>& out) {
  if (o.image()) out.push_back(o.image());
  for (GameObject* c : o.children()) collectImages(*c, out);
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
  const float perReferencePixel = scene_.camera.viewSize.x / kReferenceWidth;
  GameObject* picture = nullptr;
  GameObject* area = nullptr;
  bool areaAbove = false;  // the topmost touch area lies above the topmost picture
  scene_.forEachInHierarchy([&](GameObject& o) {
    if (!hittable(o)) return;
    const Cover cover = imageCovers(o, *o.image(), world, perReferencePixel);  // later ones are drawn above
    if (cover.picture) {
      picture = &o;
      areaAbove = false;
    } else if (cover.area) {
      area = &o;
      areaAbove = true;
    }
  });
  return areaAbove && !actsOnTouch(picture) ? area : picture;
}

void EventSystem::advance(float dt) {
  for (Image* image : offset_) image->drawnOffset = glm::vec2(0.0f);
  offset_.clear();
  if (!wiggling_) return;
  wiggleAge_ += dt;
  if (wiggleAge_ >= kWiggleSeconds) {
    wiggling_ = nullptr;
    return;
  }
  // A side-to-side shake that dies away, drawn only.
  const float t = wiggleAge_ / kWiggleSeconds;
  const float reach = kWiggleReferencePixels * scene_.camera.viewSize.x / kReferenceWidth;
  placeWiggle({reach * (1.0f - t) * std::sin(t * kWiggleShakes * 2.0f * std::numbers::pi_v<float>), 0.0f});
}

void EventSystem::placeWiggle(glm::vec2 offset) {
  collectImages(*wiggling_, offset_);
  for (Image* image : offset_) image->drawnOffset = offset;
}

void EventSystem::answerTap(GameObject& answer) {
  if (!answer.activeInHierarchy()) return;
  if (answer.image() && answer.image()->wiggleOnTap) {
    wiggling_ = &answer;
    wiggleAge_ = 0.0f;
  }
  if (answer.audio() && answer.audio()->playOnTap) answer.audio()->play();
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
  } else if (!pressButton_ && pressed_) {
    // No rule takes a tap that lands off a button: the data may answer it, where it ended.
    GameObject* answer = nearestTapAnswer(pressed_);
    if (answer && nearestTapAnswer(hitTest(screen)) == answer) answerTap(*answer);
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
