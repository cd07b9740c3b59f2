/*
 * Carries a prop with its physics suspended and also runs a timed background change, two jobs that
 * share no state. During a drag the collider is off and gravity is zero, and the drag end sets
 * both again. The background change is a chain of delayed calls by name, from OnbtnBack to Agg to
 * Agg1.
 */
#include "scenes/garden/drag.h"

namespace farm {

void Drag::onDrag() {
  FollowPointer();
  required(gameObject().collider(), gameObject(), "box collider").setEnabled(false);
  required(gameObject().body(), gameObject(), "rigid body").setGravityScale(0.0f);
  BringToFront();
}

// No return to the start: it falls from where it was let go.
void Drag::onEndDrag() {
  required(gameObject().collider(), gameObject(), "box collider").setEnabled(true);
  // Sets a fixed scale of 1, not the value from before the drag, so a prop set up with another
  // scale falls differently once it has been dragged.
  required(gameObject().body(), gameObject(), "rigid body").setGravityScale(1.0f);
}

// Reads no pressed control: every press runs the whole change.
void Drag::OnbtnBack() {
  bg->setActive(false);
  ani->setActive(true);
  required(ani->animator(), *ani, "animator").play("2");
  invoke("Agg", 0.5f);
}

void Drag::Agg() {
  // The second background appears while the animated object is still on; that object goes 0.5 s
  // later, 1 s after the press.
  bg2->setActive(true);
  invoke("Agg1", 0.5f);
}

void Drag::Agg1() { ani->setActive(false); }

const ScriptClass& dragClass() {
  static const ScriptClass cls = ScriptClassBuilder<Drag>("Drag")
                                     .draggable()
                                     .field("bg", &Drag::bg)
                                     .field("bg2", &Drag::bg2)
                                     .field("ani", &Drag::ani)
                                     .method("OnbtnBack", &Drag::OnbtnBack)
                                     .method("Agg", &Drag::Agg)
                                     .method("Agg1", &Drag::Agg1)
                                     .build();
  return cls;
}

}  // namespace farm
