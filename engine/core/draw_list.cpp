#include "engine/core/draw_list.h"

#include <array>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>
#include <glm/vec4.hpp>

#include "engine/events/touch_roles.h"
#include "platform/image.h"

namespace farm {

namespace {

constexpr float kReferenceWidth = 1920.0f;  // the screen the layouts and touch areas are measured on

// Where a world point lies on an image: on its picture, and on its touch area, seen flat on x/y.
struct Cover {
  bool picture = false;
  bool area = false;
};

Cover imageCovers(const DrawnImage& drawnImage, glm::vec2 world, float worldPerReferencePixel) {
  const Image& image = *drawnImage.image;
  const glm::mat4& m = drawnImage.world;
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

ScreenRect rectOf(const glm::mat4& world, const Image& image, const CameraSettings& camera, glm::vec2 pixels) {
  const glm::vec2 lo = image.lowCorner(), hi = image.highCorner();
  const std::array<glm::vec2, 4> local{{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}};
  ScreenRect rect;
  for (std::size_t i = 0; i < local.size(); ++i) {
    const glm::vec2 p = camera.toPixels(glm::vec2(world * glm::vec4(local[i], 0.0f, 1.0f)), pixels);
    rect.low = i == 0 ? p : glm::min(rect.low, p);
    rect.high = i == 0 ? p : glm::max(rect.high, p);
  }
  return rect;
}

}  // namespace

bool isDrawn(const GameObject& object) {
  const Image* image = object.image();
  return image && image->enabled() && object.activeInHierarchy();
}

DrawList DrawList::of(const Scene& scene, glm::vec2 screenSize) {
  DrawList list;
  list.rebuild(scene, screenSize);
  return list;
}

void DrawList::rebuild(const Scene& scene, glm::vec2 screenSize) {
  images_.clear();
  camera_ = scene.camera;
  screenSize_ = screenSize;
  scene.forEachInHierarchy([&](GameObject& object) {
    if (!isDrawn(object)) return;
    const Image& image = *object.image();
    const glm::mat4 world = object.localToWorld();
    images_.push_back({&object, &image, world, rectOf(world, image, scene.camera, screenSize), image.raycastTarget});
  });
}

// From the top down: the first picture under the point wins, unless a touch area above it
// came first and the picture is nothing a finger acts on.
GameObject* DrawList::hitTest(glm::vec2 screen) const {
  const glm::vec2 world = camera_.toWorld(screen, screenSize_);
  const float perReferencePixel = camera_.viewSize.x / kReferenceWidth;
  GameObject* area = nullptr;
  for (auto it = images_.rbegin(); it != images_.rend(); ++it) {
    if (!it->touchable) continue;
    const Cover cover = imageCovers(*it, world, perReferencePixel);
    if (cover.picture) return area && !actsOnTouch(it->object) ? area : it->object;
    if (cover.area && !area) area = it->object;
  }
  return area;
}

}  // namespace farm
