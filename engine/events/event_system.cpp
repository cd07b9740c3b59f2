#include "engine/events/event_system.h"

#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/draw_list.h"
#include "engine/events/touch_roles.h"
#include "platform/button.h"

namespace farm {

namespace {

constexpr float kReferenceWidth = 1920.0f;  // the screen the layouts and touch areas are measured on
constexpr float kWiggleReferencePixels = 14.0f;
constexpr float kWiggleShakes = 3.0f;

GameObject* nearestButton(GameObject* from) {
  return nearestUpward(from, [](const GameObject& o) { return o.button() != nullptr; });
}

// A copy, so the events stay valid whatever a handler does to the button.
std::vector<UiEvent> calls(const std::vector<MethodBinding>& bindings) {
  std::vector<UiEvent> events;
  for (const MethodBinding& b : bindings) events.push_back({UiEvent::Kind::Call, b.script, b.method});
  return events;
}

GameObject* nearestTapAnswer(GameObject* from) { return nearestUpward(from, answersTap); }

void collectImages(GameObject& o, std::vector<Image*>& out) {
  if (o.image()) out.push_back(o.image());
  for (GameObject* c : o.children()) collectImages(*c, out);
}

}  // namespace

GameObject* EventSystem::nearestDragTarget(GameObject* from) { return nearestUpward(from, takesDrags); }

EventSystem::EventSystem(Scene& scene, const glm::vec2& screenSize) : scene_(scene), screenSize_(screenSize) {}

// Built afresh for each look: a handler of the last event may have changed what is drawn.
GameObject* EventSystem::hitTest(glm::vec2 screen) const { return DrawList::of(scene_, screenSize_).hitTest(screen); }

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

std::vector<UiEvent> EventSystem::press(glm::vec2 screen) {
  down_ = true;
  dragging_ = false;
  dragTarget_ = nullptr;
  pressAt_ = screen;
  pressed_ = hitTest(screen);
  pressButton_ = nearestButton(pressed_);
  if (pressButton_ && !pressButton_->button()->enabled()) pressButton_ = nullptr;  // takes no press
  if (!pressButton_) return {};
  selected_ = pressButton_->name();
  return calls(pressButton_->button()->onPress);
}

std::vector<UiEvent> EventSystem::move(glm::vec2 screen) {
  if (!down_) return {};
  if (!dragging_) {
    if (glm::distance(screen, pressAt_) <= kDragThresholdPixels) return {};
    // With nothing to drag, a wandering finger is still a tap (a click if it ends on the button).
    dragTarget_ = nearestDragTarget(pressed_);
    if (!dragTarget_) return {};
    dragging_ = true;
  }
  return {{UiEvent::Kind::Drag, nullptr, {}, dragTarget_}};
}

// Pointer up comes before the click and the drag end, as the event order of the UI has it.
std::vector<UiEvent> EventSystem::release(glm::vec2) {
  if (!down_) return {};
  down_ = false;
  releasing_ = true;
  return pressButton_ ? calls(pressButton_->button()->onRelease) : std::vector<UiEvent>{};
}

std::vector<UiEvent> EventSystem::finishRelease(glm::vec2 screen) {
  if (!releasing_) return {};
  releasing_ = false;
  std::vector<UiEvent> events;
  if (dragging_) {
    events.push_back({UiEvent::Kind::EndDrag, nullptr, {}, dragTarget_});
  } else if (pressButton_ && nearestButton(hitTest(screen)) == pressButton_ && pressButton_->button()->enabled()) {
    selected_ = pressButton_->name();
    events = calls(pressButton_->button()->onClick);
  } else if (!pressButton_ && pressed_) {
    // No rule takes a tap that lands off a button: the data may answer it, where it ended.
    GameObject* answer = nearestTapAnswer(pressed_);
    if (answer && nearestTapAnswer(hitTest(screen)) == answer) answerTap(*answer);
  }
  dragging_ = false;
  dragTarget_ = nullptr;
  pressed_ = nullptr;
  pressButton_ = nullptr;
  return events;
}

}  // namespace farm
