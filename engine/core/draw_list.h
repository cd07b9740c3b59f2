#pragma once
// What a frame shows, in drawing order (last on top), and where: the one place that says
// which images are drawn. The renderer draws it front to back, the pointer's hit test walks it
// backwards, and the touch-point searches ask it where a finger lands.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace farm {

class Image;

// Screen pixels, origin bottom left, as the game's camera has them.
struct ScreenRect {
  glm::vec2 low{0.0f};
  glm::vec2 high{0.0f};
  bool contains(glm::vec2 p) const { return p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y; }
};

struct DrawnImage {
  GameObject* object;
  const Image* image;
  glm::mat4 world;  // where it stands and is touched; a tap answer's wiggle draws it off by Image::drawnOffset
  ScreenRect rect;  // the bounds of its picture on the screen, where it stands
  bool touchable;   // the pointer hits it (Image::raycastTarget)
};

class DrawList {
 public:
  DrawList() = default;
  // Every enabled image of an active object, depth first with siblings in order, on a screen of
  // `screenSize` pixels seen through the scene's camera.
  static DrawList of(const Scene& scene, glm::vec2 screenSize);
  // The same in place, keeping the list's storage.
  void rebuild(const Scene& scene, glm::vec2 screenSize);

  const std::vector<DrawnImage>& images() const { return images_; }
  glm::vec2 screenSize() const { return screenSize_; }
  bool onScreen(glm::vec2 screen) const { return ScreenRect{{0.0f, 0.0f}, screenSize_}.contains(screen); }
  glm::vec2 toScreen(const glm::vec3& world) const { return camera_.toPixels(glm::vec2(world), screenSize_); }

  // The object of the topmost touchable image under a screen point. A picture's touch area
  // (Image::touchSide) around it counts where it lies above the topmost picture there, unless
  // that picture is itself something a finger acts on: an enlarged area never takes a press
  // from a neighbour's own picture.
  GameObject* hitTest(glm::vec2 screen) const;

 private:
  std::vector<DrawnImage> images_;
  CameraSettings camera_;
  glm::vec2 screenSize_{0.0f};
};

// The image test of the list: enabled, on an object active in the hierarchy.
bool isDrawn(const GameObject& object);
}  // namespace farm
