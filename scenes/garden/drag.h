#pragma once
// A prop the child picks up and drops: carried on top of the others and
// through everything, then let go it falls from there and lands. The same
// class runs the back button: the first background goes behind a short
// animation and the second one comes in.
#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class Drag : public DraggableScript {
 public:
  Ref<GameObject> bg;   // the first background, gone for good at the press
  Ref<GameObject> bg2;  // the second, shown 0.5 s after it
  Ref<GameObject> ani;  // with an animator that has the state "2"

  void onDrag() override;
  void onEndDrag() override;

  void OnbtnBack();
  void Agg();
  void Agg1();
};

const ScriptClass& dragClass();

}  // namespace farm
