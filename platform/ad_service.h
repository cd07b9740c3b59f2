#pragma once

namespace farm {

// The advertising layer as scripts see it: four fire-and-forget requests.
// Nothing is reported back; an advert that is not ready is simply not shown.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowSecondaryInterstitial() = 0;
  virtual void ShowInterstitialChain() = 0;
};

}  // namespace farm
