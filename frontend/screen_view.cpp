#include "frontend/screen_view.h"

#include <algorithm>

namespace farm {

namespace {

glm::vec2 widenedView(glm::vec2 view, glm::vec2 pixels) {
  const float screenAspect = pixels.x / std::max(pixels.y, 1.0f);
  if (screenAspect > view.x / view.y) return {view.y * screenAspect, view.y};
  return {view.x, view.x / screenAspect};
}

}  // namespace

ScreenView::ScreenView(const CameraSettings& camera, glm::vec2 pixels)
    : centre_(camera.centre), visible_(widenedView(camera.viewSize, pixels)), pixels_(pixels) {}

glm::vec2 ScreenView::toScreen(const glm::vec3& world) const {
  const glm::vec2 p = (glm::vec2(world) - centre_) / visible_ + 0.5f;
  return p * pixels_;
}

glm::vec2 ScreenView::toTarget(const glm::vec3& world) const {
  const glm::vec2 s = toScreen(world);
  return {s.x, pixels_.y - s.y};
}

}  // namespace farm
