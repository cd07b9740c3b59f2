#pragma once
// The boat crew. Eight characters sit on two benches; the child carries one
// about, and let go anywhere it goes back to its seat with its arms down.
// Carried into the boat it climbs in, takes its own pose, sends everyone
// else home and can't be picked up for 3 s, so only one rides at a time.
#include "interaction/drag_steps.h"
#include "platform/script_class.h"

namespace farm {

class Characters1 : public DraggableScript {
 public:
  Ref<GameObject> parent;   // holds a character while it is carried
  Ref<GameObject> parent1;  // the bench of "character1".."character4"
  Ref<GameObject> parent2;  // the bench of "character5".."character8"
  Ref<GameObject> boat;     // the object named "boat"
  Ref<GameObject> arm1;     // this character's own arms
  Ref<GameObject> arm2;
  RefArray<GameObject> character;  // element i is "character" i+1

  void onDrag() override;
  void onEndDrag() override;
  void onContact(GameObject& other) override;

  void ScriptTrue();

 private:
  void goHome(int row);
  void board(int row);
  void sendOthersHome(int row);
  GameObject& benchOf(int row);
  void setScriptEnabled(bool on);
};

const ScriptClass& characters1Class();

}  // namespace farm
