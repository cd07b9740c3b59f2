/*
 * Turns a field kind into a fixed noun by a plain switch; the results are string literals, so
 * callers never free them.
 */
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
  // A value that matches no case lands here, so the caller still gets a printable string, not
  // null.
  return "?";
}


}  // namespace farm
