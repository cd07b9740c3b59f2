#include "platform/script_class.h"

namespace farm {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Object: return "object";
    case FieldKind::Image: return "image";
    case FieldKind::Collider: return "box collider";
    case FieldKind::Body: return "rigid body";
    case FieldKind::Animator: return "animator";
    case FieldKind::Button: return "button";
    case FieldKind::Audio: return "audio source";
    case FieldKind::Particles: return "particle emitter";
  }
  return "?";
}

bool objectHas(GameObject& object, FieldKind kind) {
  switch (kind) {
    case FieldKind::Object: return true;
    case FieldKind::Image: return object.image() != nullptr;
    case FieldKind::Collider: return object.collider() != nullptr;
    case FieldKind::Body: return object.body() != nullptr;
    case FieldKind::Animator: return object.animator() != nullptr;
    case FieldKind::Button: return object.button() != nullptr;
    case FieldKind::Audio: return object.audio() != nullptr;
    case FieldKind::Particles: return object.particles() != nullptr;
  }
  return false;
}

}  // namespace farm
