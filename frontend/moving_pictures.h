#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace farm {

// Which pictures, drawn scaled, have moved on every frame for a while at one size. The software
// renderer scales such a picture on every frame with its slowest blender, and cannot clip a
// scaled copy to the areas drawn again, so it draws it whole; from a texture of the size it is
// drawn at, it is a plain copy, clipped. A still picture is drawn once and a growing one passes
// through its sizes: neither is worth a raster of its own.
class MovingPictures {
 public:
  // A second: a tap's wiggle (0.45 s) is over sooner, a swimming fish or a long drag goes on.
  static constexpr int kFramesMoving = 60;

  // A new frame: the one just planned is what the next is compared with.
  void nextFrame();
  // A new scene: nothing seen before is the same image.
  void forget();
  // `image` (any pointer that tells an image apart from the others on a frame) drawn scaled at
  // `size` pixels across on `corners`: whether it has now moved on each of the last
  // kFramesMoving frames, at that size.
  bool steady(const void* image, int size, const std::array<glm::vec2, 4>& corners);

 private:
  struct Seen {
    const void* image;
    int size;
    std::array<glm::vec2, 4> corners;
    int framesMoving;
  };
  const Seen* before(const void* image);

  std::vector<Seen> last_, now_;
  std::size_t cursor_ = 0;  // frames draw their images in the same order: where to look first
};

}  // namespace farm
