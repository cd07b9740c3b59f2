/*
 * Tells whether a touch does anything: two tests read one object's scripts and components, and
 * actsOnTouch applies them and a button check from the hit upward, so a null hit gives false.
 */
#include "engine/events/touch_roles.h"

#include "platform/audio_source.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {

bool takesDrags(const GameObject& object) {
  for (const auto& s : object.scripts())
    if (s->scriptClass().handlesDrag) return true;
  return false;
}

bool answersTap(const GameObject& object) {
  return (object.image() && object.image()->wiggleOnTap) || (object.audio() && object.audio()->playOnTap);
}

bool actsOnTouch(const GameObject* hit) {
  return nearestUpward(hit, [](const GameObject& o) { return o.button() || takesDrags(o) || answersTap(o); }) !=
         nullptr;
}

}  // namespace farm
