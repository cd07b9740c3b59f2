#pragma once
#include <optional>
#include <string>

namespace farm {

// The full-screen card the demo advert source shows in place of a real advert.
// Plain state, so the advert layer can be built before the window exists.
class AdvertCard {
 public:
  void showAdvertCard(std::string caption, float seconds);
  void update(float dt);
  const std::optional<std::string>& caption() const { return caption_; }
  bool showing() const { return caption_.has_value(); }

 private:
  std::optional<std::string> caption_;
  float remaining_ = 0.0f;
};

}  // namespace farm
