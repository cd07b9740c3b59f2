#pragma once
// A character the child carries out of the bar and leaves anywhere: smaller
// and untouchable while carried, a little bigger and touchable once let go.
#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class Characters : public DraggableScript {
 public:
  Ref<GameObject> parent;  // the character's parent from its first drag on

  void onDrag() override;
  void onEndDrag() override;
};

const ScriptClass& charactersClass();

}  // namespace farm
