#pragma once
// The character bar: "characterbtn" opens it and, a second later, gives way to
// "characterbtn1", which plays "bar down" and hides the bar a second after.
#include "platform/script_class.h"

namespace farm {

class Characterbtn : public Script {
 public:
  Ref<GameObject> bar;   // with an animator
  Ref<GameObject> btn1;  // shown while the bar is closed
  Ref<GameObject> btn2;  // shown while the bar is open

  void OnBtnBar();
  void Btn1GEtFalse();
  void Btn2GEtFalse();
};

const ScriptClass& characterbtnClass();

}  // namespace farm
