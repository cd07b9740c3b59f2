#pragma once
#include "platform/ad_service.h"

namespace farm {

// One of the four advert requests, as data, so scripts can name theirs in a table.
enum class Advert { Interstitial, RewardedVideo, SecondaryInterstitial, InterstitialChain };

inline void requestAdvert(AdService& ads, Advert advert) {
  switch (advert) {
    case Advert::Interstitial: ads.ShowInterstitial(); break;
    case Advert::RewardedVideo: ads.ShowRewardedVideo(); break;
    case Advert::SecondaryInterstitial: ads.ShowSecondaryInterstitial(); break;
    case Advert::InterstitialChain: ads.ShowInterstitialChain(); break;
  }
}

}  // namespace farm
