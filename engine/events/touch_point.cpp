#include "engine/events/touch_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game.h"
#include "engine/events/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/services.h"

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

bool hittable(const GameObject& o) {
  const Image* image = o.image();
  return image && image->enabled() && image->raycastTarget && o.activeInHierarchy();
}

// The object first, then its descendants in drawing order.
void collectHittable(const GameObject& o, std::vector<const GameObject*>& out) {
  if (hittable(o)) out.push_back(&o);
  for (const GameObject* child : o.children()) collectHittable(*child, out);
}

bool onScreen(glm::vec2 p, glm::vec2 size) { return p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y; }

}  // namespace

TouchSearch findTouchPoint(const EventSystem& events, const Camera& camera, glm::vec2 screenSize,
                           const GameObject& object) {
  static const std::vector<Offset> order = searchOrder();
  TouchSearch found;
  std::vector<const GameObject*> pictures;
  if (object.activeInHierarchy()) collectHittable(object, pictures);
  found.hittable = !pictures.empty();
  for (const GameObject* picture : pictures) {
    const Image& image = *picture->image();
    const glm::mat4 toWorld = picture->localToWorld();
    for (const Offset& offset : order) {
      const glm::vec2 local = image.middle() + offset.f * image.size;
      const glm::vec2 screen{camera.worldToScreen(glm::vec3(toWorld * glm::vec4(local, 0.0f, 1.0f)))};
      if (!onScreen(screen, screenSize)) continue;
      const GameObject* hit = events.hitTest(screen);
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

std::vector<const GameObject*> hitsOverPicture(const EventSystem& events, const Camera& camera, glm::vec2 screenSize,
                                               const GameObject& object) {
  constexpr int kGrid = 3;
  std::vector<const GameObject*> hits;
  const Image* image = object.image();
  if (!image) return hits;
  const glm::mat4 toWorld = object.localToWorld();
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const glm::vec2 f = (glm::vec2(float(x), float(y)) + 0.5f) / float(kGrid);
      const glm::vec2 local = image->lowCorner() + f * image->size;
      const glm::vec2 screen{camera.worldToScreen(glm::vec3(toWorld * glm::vec4(local, 0.0f, 1.0f)))};
      if (onScreen(screen, screenSize)) hits.push_back(events.hitTest(screen));
    }
  return hits;
}

TouchSearch findTouchPoint(Game& game, const GameObject& object) {
  return findTouchPoint(game.events(), game.camera(), game.screenSize(), object);
}

}  // namespace farm
