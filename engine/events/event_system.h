#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/scene.h"
#include "platform/services.h"

namespace farm {

class Game;
class Script;
struct MethodBinding;

// The UI event system: one pointer. A press selects the topmost hit image; a
// drag starts once the pointer has moved past a threshold and goes to the
// nearest object, from the hit one upward, whose script takes drags; a click
// fires on release over the same button when no drag happened (with nothing to
// drag, a finger that wanders past the threshold is still a tap). A tap that no
// button or drag takes gets the data's small answer: a wiggle, a sound.
class EventSystem {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;
  static constexpr float kWiggleSeconds = 0.45f;

  EventSystem(Scene& scene, const Camera& camera, Game& game);

  void press(glm::vec2 screen);
  void move(glm::vec2 screen);
  void release(glm::vec2 screen);

  // Ages the wiggle of the last tap answer.
  void advance(float dt);

  // The object of the topmost active, enabled, hit-testable image under a screen point.
  // A picture's touch area (Image::touchSide) around it counts where it lies above the
  // topmost picture there, unless that picture is itself something a finger acts on:
  // an enlarged area never takes a press from a neighbour's own picture.
  GameObject* hitTest(glm::vec2 screen) const;
  // Where a drag that begins on `from` goes: the nearest object, from it upward, whose script takes drags.
  static GameObject* nearestDragTarget(GameObject* from);
  const std::string& selectedName() const { return selected_; }
  GameObject* dragTarget() const { return dragTarget_; }
  // The enabled button under a press that is still held, for the frontend's press look.
  GameObject* pressedButton() const { return pressButton_; }
  bool dragging() const { return dragging_; }

 private:
  void runBindings(const std::vector<MethodBinding>& bindings);
  // Drag calls go to the drag-taking scripts of the target that are enabled now.
  void deliverDrag(void (Script::*handler)(), const char* name);
  void answerTap(GameObject& answer);
  void placeWiggle(glm::vec2 offset);

  Scene& scene_;
  const Camera& camera_;
  Game& game_;
  std::string selected_;
  GameObject* pressed_ = nullptr;      // hit object at the press
  GameObject* pressButton_ = nullptr;  // nearest button from the hit one upward
  GameObject* dragTarget_ = nullptr;
  glm::vec2 pressAt_{0.0f};
  GameObject* wiggling_ = nullptr;
  float wiggleAge_ = 0.0f;
  std::vector<Image*> offset_;  // pictures drawn off their place by the wiggle
  bool down_ = false;
  bool dragging_ = false;
};

}  // namespace farm
