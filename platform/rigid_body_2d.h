#pragma once

#include "platform/component.h"

namespace farm {

enum class BodyType { Dynamic, Kinematic, Static };

// What a body is held to. Set as a whole: what is not named here is free.
struct BodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = false;
  bool operator==(const BodyConstraints&) const = default;
};

// A 2D body. A body whose position a script or the pointer sets keeps no
// velocity from that move: only gravity moves a prop on its own.
class RigidBody2D : public Component {
 public:
  using Component::Component;

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s) { gravityScale_ = s; }
  bool freezePositionX() const { return freezeX_; }
  void setFreezePositionX(bool on) { freezeX_ = on; }
  bool freezePositionY() const { return freezeY_; }
  BodyConstraints constraints() const { return {freezeX_, freezeY_, freezeRotation}; }
  // Replaces every constraint at once, as a script setting them does.
  void setConstraints(BodyConstraints c) {
    freezeX_ = c.freezePositionX;
    freezeY_ = c.freezePositionY;
    freezeRotation = c.freezeRotation;
  }

  // Set from scene data.
  BodyType type = BodyType::Dynamic;
  bool freezeRotation = true;

 private:
  float gravityScale_ = 1.0f;
  bool freezeX_ = false;
  bool freezeY_ = false;
};

}  // namespace farm
