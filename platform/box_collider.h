#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/component.h"

namespace farm {

// What scene data sets on a collider, in the object's local units.
struct ColliderSettings {
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 offset{0.0f, 0.0f};
  bool sensor = false;    // sensors report no contacts
  bool pushes = true;     // false: contacts begin as usual, but neither party is pushed or stopped
  bool enabled = true;    // switched through BoxCollider from then on
  std::string layerName;  // empty: the first layer; the loader turns it into `layer`
};

// A box for contacts. Scripts only switch it; shape comes from scene data.
class BoxCollider : public SwitchedComponent<ColliderSettings> {
 public:
  static constexpr ComponentKind kind{"collider", "box collider"};
  using SwitchedComponent::SwitchedComponent;

  using Settings::offset;
  using Settings::pushes;
  using Settings::sensor;
  using Settings::size;
  int layer = 0;  // index into the scene's collision layers
};

}  // namespace farm
