#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/component.h"

namespace farm {

// A box for contacts. Scripts only switch it; shape comes from scene data.
class BoxCollider : public Component {
 public:
  using Component::Component;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  // Set from scene data, in the object's local units.
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 offset{0.0f, 0.0f};
  bool sensor = false;   // sensors report no contacts
  bool pushes = true;    // false: contacts begin as usual, but neither party is pushed or stopped
  int layer = 0;         // index into the scene's collision layers

 private:
  bool enabled_ = true;
};

}  // namespace farm
