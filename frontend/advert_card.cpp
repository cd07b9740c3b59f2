/*
 * Keeps a timed caption: showing another replaces text and time together, and running out clears
 * it.
 */
#include "frontend/advert_card.h"

namespace farm {

void AdvertCard::showAdvertCard(std::string caption, float seconds) {
  caption_ = std::move(caption);
  remaining_ = seconds;
}

void AdvertCard::update(float dt) {
  if (!caption_) return;
  remaining_ -= dt;
  if (remaining_ <= 0.0f) caption_.reset();
}

}  // namespace farm
