#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/color32.h"
#include "platform/component.h"

namespace farm {

// A picture drawn at the object's transform. Also what the pointer hits.
class Image : public Component {
 public:
  using Component::Component;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  Color32 color() const { return color_; }
  void setColor(Color32 c) { color_ = c; }

  // Set from scene data.
  std::string picture;             // path under assets/, empty draws a plain rectangle
  glm::vec2 size{100.0f, 100.0f};  // in the object's local units
  glm::vec2 pivot{0.5f, 0.5f};     // 0..1 from the bottom-left corner
  bool raycastTarget = true;       // false: decoration the pointer passes through

  // The picture's corners and middle in the object's local units, from its pivot.
  glm::vec2 lowCorner() const { return -pivot * size; }
  glm::vec2 highCorner() const { return lowCorner() + size; }
  glm::vec2 middle() const { return lowCorner() + size * 0.5f; }

 private:
  bool enabled_ = true;
  Color32 color_{};
};

}  // namespace farm
