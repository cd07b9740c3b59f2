#pragma once
#include "shell/activity_controls.h"

namespace farm {

// The garden's planting choice. For now: the shared controls, whose home and reload
// adverts differ from the other yards': an interstitial going home, a rewarded video on reload.
class BEEG2 : public ActivityControls {
 public:
  BEEG2()
      : ActivityControls({.reloadScene = scenes::kPlantScene,
                          .homeAdvert = Advert::Interstitial,
                          .reloadAdvert = Advert::RewardedVideo}) {}

  void OnBtnSetting() { runControls(); }
};

const ScriptClass& beeg2Class();

}  // namespace farm
