#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace farm {

// The camera's mapping from world units to the pixels of one target, with
// the view widened on one axis to the target's aspect ratio (the same
// CameraSettings mapping the game's camera uses for the window).
class ScreenView {
 public:
  ScreenView(const CameraSettings& camera, glm::vec2 pixels);

  // Screen pixels, origin bottom-left (the game's convention).
  glm::vec2 toScreen(const glm::vec3& world) const;
  // SDL pixels, origin top-left.
  glm::vec2 toTarget(const glm::vec3& world) const;
  float pixelsPerUnit() const { return pixels_.x / visible_.x; }
  glm::vec2 visibleSize() const { return visible_; }
  glm::vec2 pixels() const { return pixels_; }

 private:
  CameraSettings camera_;
  glm::vec2 visible_;
  glm::vec2 pixels_;
};

}  // namespace farm
