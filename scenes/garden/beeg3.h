#pragma once
#include "scenes/garden/garden_prop.h"

namespace farm {

// Kind 3: the seed bag "beeg3", and the can watering "coll1" to "coll11".
class BEEG3 : public GardenProp<ReturningScript> {
 public:
  BEEG3() : GardenProp(kGardenKinds[2]) {}
};

const ScriptClass& beeg3Class();

}  // namespace farm
