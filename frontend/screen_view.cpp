/*
 * Maps world points to target pixels through the camera, then flips y for SDL's top-left origin:
 * on a target 600 high, y 100 becomes 500.
 */
#include "frontend/screen_view.h"

namespace farm {

ScreenView::ScreenView(const CameraSettings& camera, glm::vec2 pixels)
    : camera_(camera), visible_(camera.visibleSize(pixels)), pixels_(pixels) {}

glm::vec2 ScreenView::toScreen(const glm::vec3& world) const { return camera_.toPixels(glm::vec2(world), pixels_); }

glm::vec2 ScreenView::toTarget(const glm::vec3& world) const {
  const glm::vec2 s = toScreen(world);
  return {s.x, pixels_.y - s.y};
}

}  // namespace farm
