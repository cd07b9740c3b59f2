/*
 * Counts for how many frames in a row an image has moved at an unchanged size, by matching this
 * frame's list against the previous one.
 */
#include "frontend/moving_pictures.h"

namespace farm {

void MovingPictures::nextFrame() {
  std::swap(last_, now_);
  now_.clear();
  cursor_ = 0;
}

void MovingPictures::forget() {
  last_.clear();
  now_.clear();
  cursor_ = 0;
}

const MovingPictures::Seen* MovingPictures::before(const void* image) {
  for (std::size_t n = 0; n < last_.size(); ++n) {
    const std::size_t i = (cursor_ + n) % last_.size();
    if (last_[i].image != image) continue;
    // May equal the list's size; the modulo above wraps it to 0.
    cursor_ = i + 1;
    return &last_[i];
  }
  return nullptr;
}

bool MovingPictures::steady(const void* image, int size, const std::array<glm::vec2, 4>& corners) {
  const Seen* seen = before(image);
  const bool moved = seen && seen->size == size && seen->corners != corners;
  // A first sighting counts 0, so the 61st frame is the earliest to reach 60.
  const int frames = moved ? seen->framesMoving + 1 : 0;
  now_.push_back({image, size, corners, frames});
  return frames >= kFramesMoving;
}

}  // namespace farm
