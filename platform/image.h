#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/color32.h"
#include "platform/component.h"

namespace farm {

// What scene data sets on an image.
struct ImageSettings {
  std::string picture;             // path under assets/, empty draws a plain rectangle
  glm::vec2 size{100.0f, 100.0f};  // in the object's local units
  glm::vec2 pivot{0.5f, 0.5f};     // 0..1 from the bottom-left corner
  bool raycastTarget = true;       // false: decoration the pointer passes through
  // The least side of the area a finger hits, in reference pixels (a 1920 x 1080 screen),
  // centred on the picture, at whatever scale it is drawn; 0: the picture alone.
  float touchSide = 0.0f;
  bool wiggleOnTap = false;  // a tap that no rule takes shakes it (and what it holds) a moment
  bool enabled = true;       // switched through Image from then on
  Color32 color{};
};

// A picture drawn at the object's transform. Also what the pointer hits.
class Image : public SwitchedComponent<ImageSettings> {
 public:
  static constexpr ComponentKind kind{"image", "image"};
  using SwitchedComponent::SwitchedComponent;
  Color32 color() const { return Settings::color; }
  void setColor(Color32 c) { Settings::color = c; }

  using Settings::picture;
  using Settings::pivot;
  using Settings::raycastTarget;
  using Settings::size;
  using Settings::touchSide;
  using Settings::wiggleOnTap;

  // Engine side: how far from its transform the picture is drawn, in world units, while
  // it wiggles. Only drawing reads it; hits, physics and the scripts see the transform.
  glm::vec2 drawnOffset{0.0f};

  // The picture's corners and middle in the object's local units, from its pivot.
  glm::vec2 lowCorner() const { return -pivot * size; }
  glm::vec2 highCorner() const { return lowCorner() + size; }
  glm::vec2 middle() const { return lowCorner() + size * 0.5f; }
};

}  // namespace farm
