#pragma once
#include "scenes/garden/garden_prop.h"

namespace farm {

// Kind 1: the seed bag "beeg1", and the can watering "col1" to "col11".
class BEEG1 : public GardenProp<ReturningScript> {
 public:
  BEEG1() : GardenProp(kGardenKinds[0]) {}
};

const ScriptClass& beeg1Class();

}  // namespace farm
