#pragma once
// A toy piano of nine keys: a pressed key lights up for a moment (its note
// sounds from the scene data while the light is on), and "next" goes on to
// the scene "Garden".
#include "platform/script_class.h"

namespace farm {

class Piano : public Script {
 public:
  RefArray<GameObject> btn;  // element N-1 lights key N

  void onPianoKeys();
};

const ScriptClass& pianoClass();

}  // namespace farm
