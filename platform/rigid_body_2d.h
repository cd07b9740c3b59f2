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

// What scene data sets on a body.
struct BodySettings {
  BodyType type = BodyType::Dynamic;
  float gravityScale = 1.0f;
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = true;
};

// A 2D body. A body whose position a script or the pointer sets keeps no
// velocity from that move: only gravity moves a prop on its own.
class RigidBody2D : public SettingsComponent<BodySettings> {
 public:
  static constexpr ComponentKind kind{"body", "rigid body"};
  using SettingsComponent::SettingsComponent;

  float gravityScale() const { return Settings::gravityScale; }
  void setGravityScale(float s) { Settings::gravityScale = s; }
  bool freezePositionX() const { return Settings::freezePositionX; }
  void setFreezePositionX(bool on) { Settings::freezePositionX = on; }
  bool freezePositionY() const { return Settings::freezePositionY; }
  BodyConstraints constraints() const { return {Settings::freezePositionX, Settings::freezePositionY, freezeRotation}; }
  // Replaces every constraint at once, as a script setting them does.
  void setConstraints(BodyConstraints c) {
    Settings::freezePositionX = c.freezePositionX;
    Settings::freezePositionY = c.freezePositionY;
    freezeRotation = c.freezeRotation;
  }

  using Settings::freezeRotation;
  using Settings::type;
};

}  // namespace farm
