#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"

namespace farm {

class Script;

// What the pointer asks of the scene's scripts, in the order it is to happen: a button's
// method binding, or a drag step to the drag-taking scripts of `target` that are enabled then.
struct UiEvent {
  enum class Kind { Call, Drag, EndDrag };
  Kind kind;
  Script* script = nullptr;      // Call: the binding's script, null for an empty binding
  std::string method;            // Call
  GameObject* target = nullptr;  // Drag, EndDrag
};

// The UI event system: one pointer. A press selects the topmost hit image; a
// drag starts once the pointer has moved past a threshold and goes to the
// nearest object, from the hit one upward, whose script takes drags; a click
// fires on release over the same button when no drag happened (with nothing to
// drag, a finger that wanders past the threshold is still a tap). A tap that no
// button or drag takes gets the data's small answer: a wiggle, a sound. It runs no
// script itself: each step returns what the game is to deliver before the next step.
class EventSystem {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;
  static constexpr float kWiggleSeconds = 0.45f;

  // `screenSize` is the game's, followed as the window changes.
  EventSystem(Scene& scene, const glm::vec2& screenSize);

  std::vector<UiEvent> press(glm::vec2 screen);
  std::vector<UiEvent> move(glm::vec2 screen);
  // A release in two steps: the pointer-up bindings, delivered before the click, the drag's end
  // or the tap's answer is decided over what they left.
  std::vector<UiEvent> release(glm::vec2 screen);
  std::vector<UiEvent> finishRelease(glm::vec2 screen);

  // Ages the wiggle of the last tap answer.
  void advance(float dt);

  // What a press at a screen point hits now (DrawList::hitTest).
  GameObject* hitTest(glm::vec2 screen) const;
  // Where a drag that begins on `from` goes: the nearest object, from it upward, whose script takes drags.
  static GameObject* nearestDragTarget(GameObject* from);
  const std::string& selectedName() const { return selected_; }
  GameObject* dragTarget() const { return dragTarget_; }
  // The enabled button under a press that is still held, for the frontend's press look.
  GameObject* pressedButton() const { return pressButton_; }
  bool dragging() const { return dragging_; }

 private:
  void answerTap(GameObject& answer);
  void placeWiggle(glm::vec2 offset);

  Scene& scene_;
  const glm::vec2& screenSize_;
  std::string selected_;
  GameObject* pressed_ = nullptr;      // hit object at the press
  GameObject* pressButton_ = nullptr;  // nearest button from the hit one upward
  GameObject* dragTarget_ = nullptr;
  glm::vec2 pressAt_{0.0f};
  GameObject* wiggling_ = nullptr;
  float wiggleAge_ = 0.0f;
  std::vector<Image*> offset_;  // pictures drawn off their place by the wiggle
  bool down_ = false;
  bool releasing_ = false;  // between the two steps of a release
  bool dragging_ = false;
};

}  // namespace farm
