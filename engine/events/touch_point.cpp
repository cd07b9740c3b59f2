#include "engine/events/touch_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/draw_list.h"
#include "engine/core/game.h"
#include "platform/game_object.h"
#include "platform/image.h"

namespace farm {
namespace {

// Offsets from a picture's middle in picture sizes: ±0.5 is its edge, ±1 twice
// its size, so a touch area larger than the picture is searched too. Eight steps
// to the edge find a sheep's head beside a fleece that covers its middle.
constexpr int kStepsToEdge = 8;
constexpr int kStepsOut = 2 * kStepsToEdge;
constexpr int kSide = 2 * kStepsOut + 1;

struct Offset {
  glm::vec2 f;
  bool onPicture;
};

// Nearest the middle first, so the answer is the most central touchable point.
std::vector<Offset> searchOrder() {
  std::vector<Offset> order;
  order.reserve(kSide * kSide);
  for (int y = -kStepsOut; y <= kStepsOut; ++y)
    for (int x = -kStepsOut; x <= kStepsOut; ++x)
      order.push_back({glm::vec2(float(x), float(y)) * (0.5f / kStepsToEdge),
                       std::abs(x) <= kStepsToEdge && std::abs(y) <= kStepsToEdge});
  std::stable_sort(order.begin(), order.end(), [](const Offset& a, const Offset& b) {
    return a.f.x * a.f.x + a.f.y * a.f.y < b.f.x * b.f.x + b.f.y * b.f.y;
  });
  return order;
}

// The object first, then its descendants in drawing order.
std::vector<const DrawnImage*> touchableParts(const DrawList& drawn, const GameObject& object) {
  std::vector<const DrawnImage*> parts;
  for (const DrawnImage& image : drawn.images())
    if (image.touchable && image.object->isWithin(object)) parts.push_back(&image);
  return parts;
}

}  // namespace

TouchSearch findTouchPoint(const DrawList& drawn, const GameObject& object) {
  static const std::vector<Offset> order = searchOrder();
  TouchSearch found;
  const std::vector<const DrawnImage*> parts = touchableParts(drawn, object);
  found.hittable = !parts.empty();
  for (const DrawnImage* part : parts) {
    const Image& image = *part->image;
    for (const Offset& offset : order) {
      const glm::vec2 local = image.middle() + offset.f * image.size;
      const glm::vec2 screen = drawn.toScreen(glm::vec3(part->world * glm::vec4(local, 0.0f, 1.0f)));
      if (!drawn.onScreen(screen)) continue;
      const GameObject* hit = drawn.hitTest(screen);
      if (hit && hit->isWithin(object)) {
        found.point = screen;
        found.cover = nullptr;
        found.covers.clear();
        return found;
      }
      if (!offset.onPicture) continue;
      found.onScreen = true;
      if (hit && std::find(found.covers.begin(), found.covers.end(), hit) == found.covers.end())
        found.covers.push_back(hit);
    }
  }
  if (!found.covers.empty()) found.cover = found.covers.front();
  return found;
}

std::vector<const GameObject*> hitsOverPicture(const DrawList& drawn, const GameObject& object) {
  constexpr int kGrid = 3;
  std::vector<const GameObject*> hits;
  const Image* image = object.image();
  if (!image) return hits;
  const glm::mat4 toWorld = object.localToWorld();
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const glm::vec2 f = (glm::vec2(float(x), float(y)) + 0.5f) / float(kGrid);
      const glm::vec2 local = image->lowCorner() + f * image->size;
      const glm::vec2 screen = drawn.toScreen(glm::vec3(toWorld * glm::vec4(local, 0.0f, 1.0f)));
      if (drawn.onScreen(screen)) hits.push_back(drawn.hitTest(screen));
    }
  return hits;
}

TouchSearch findTouchPoint(const Game& game, const GameObject& object) {
  return findTouchPoint(DrawList::of(game.scene(), game.screenSize()), object);
}

}  // namespace farm
