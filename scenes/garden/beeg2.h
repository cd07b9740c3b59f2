#pragma once
#include "interaction/drag_steps.h"
#include "scenes/garden/garden_prop.h"
#include "shell/activity_controls.h"

namespace farm {

// Kind 2: the seed bag "beeg2", and the can watering "cal1" to "cal11". It also
// carries the garden's controls, whose adverts differ from the other yards':
// an interstitial going home, a rewarded video on reload.
class BEEG2 : public GardenProp<ActivityControls<ReturningScript>> {
 public:
  BEEG2()
      : GardenProp(kGardenKinds[1], ActivityTraits{.reloadScene = scenes::kPlantScene,
                                                   .homeAdvert = Advert::Interstitial,
                                                   .reloadAdvert = Advert::RewardedVideo}) {}

  void OnBtnSetting() { runControls(); }
};

const ScriptClass& beeg2Class();

}  // namespace farm
