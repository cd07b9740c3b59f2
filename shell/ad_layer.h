#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ad_service.h"
#include "shell/ad_source.h"
#include "shell/recent_record.h"

namespace farm {

// The advertising layer: lives for the whole game, across every scene load.
// Each operation shows the first ready advert of its fallback order, or
// nothing; the game is never told which.
class AdLayer : public AdService {
 public:
  enum class Slot { Primary, Secondary, Third };

  AdLayer();  // no network at all: nothing is ever shown
  AdLayer(std::unique_ptr<AdSource> primary, std::unique_ptr<AdSource> secondary, std::unique_ptr<AdSource> third);

  void ShowInterstitial() override;
  void ShowRewardedVideo() override;
  void ShowSecondaryInterstitial() override;
  void ShowInterstitialChain() override;

  // How many requests and shown adverts the layer remembers; older ones are forgotten.
  static constexpr std::size_t kRemembered = 64;

  // The latest requests by operation name ("ShowInterstitialChain"), shown or not.
  const std::vector<std::string>& requests() const { return requests_.lines(); }
  std::vector<std::string> takeRequests() { return requests_.take(); }
  // The latest adverts actually shown, as "<slot>:<kind>" ("secondary:Interstitial").
  const std::vector<std::string>& shown() const { return shown_.lines(); }

 private:
  void showFirstReady(std::string_view operation);

  std::array<std::unique_ptr<AdSource>, 3> sources_;
  RecentRecord requests_{kRemembered};
  RecentRecord shown_{kRemembered};
};

}  // namespace farm
