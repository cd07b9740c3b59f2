#pragma once
// The demo: the child drags the apple or the carrot into the basket. A prop
// let go anywhere else slides back to where it started; one that reaches the
// basket stays there, its star comes on with a sparkle, and 2 s later the
// scene starts over.
#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class DemoProp : public ReturningScript {
 public:
  Ref<GameObject> star;          // the prop's star, on once it is in the basket
  Ref<ParticleEmitter> sparkle;  // a burst at the basket
  Ref<AudioSource> sound;        // the "well done" sound

  void start() override { RecordStartPosition(); }
  void onDrag() override;
  void onEndDrag() override { ReturnToStart(); }
  void onContact(GameObject& other) override;

  // Delayed call, 2 s after a delivery: play again from the start.
  void SceneGetTrue();

  // Into the basket: the star and its sparkle, and the restart in 2 s.
  void deliver();
};

const ScriptClass& demoPropClass();

}  // namespace farm
