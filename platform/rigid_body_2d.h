#pragma once

#include "platform/component.h"

namespace farm {

enum class BodyType { Dynamic, Kinematic, Static };

// A 2D body. A body whose position a script or the pointer sets keeps no
// velocity from that move: only gravity moves a prop on its own.
class RigidBody2D : public Component {
 public:
  using Component::Component;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s) { gravityScale_ = s; }
  bool freezePositionX() const { return freezeX_; }
  void setFreezePositionX(bool on) { freezeX_ = on; }

  // Set from scene data.
  BodyType type = BodyType::Dynamic;
  bool freezeRotation = true;

 private:
  float gravityScale_ = 1.0f;
  bool freezeX_ = false;
};

}  // namespace farm
