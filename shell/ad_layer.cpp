/*
 * Decides which advert source answers a request. Each public operation passes its own name to
 * showFirstReady, which notes the request, looks up the fallback order in a table and shows the
 * first ready choice. The three sources are never null, because the constructor fills gaps with a
 * NoAdSource.
 */
#include "shell/ad_layer.h"

#include <utility>
#include <vector>

#include "shell/no_ad_source.h"

namespace farm {

namespace {

using Slot = AdLayer::Slot;

struct Choice {
  Slot slot;
  AdKind kind;
};

struct Operation {
  std::string_view name;
  std::vector<Choice> order;  // the first ready one is shown
};

// The names here must equal the strings the Show methods pass: an unmatched name is still noted as
// a request but shows nothing.
const std::vector<Operation>& operations() {
  static const std::vector<Operation> table{
      {"ShowInterstitial", {{Slot::Primary, AdKind::Interstitial}}},
      {"ShowRewardedVideo", {{Slot::Primary, AdKind::RewardedVideo}, {Slot::Third, AdKind::RewardedVideo}}},
      {"ShowSecondaryInterstitial", {{Slot::Secondary, AdKind::Interstitial}}},
      {"ShowInterstitialChain",
       {{Slot::Primary, AdKind::Interstitial}, {Slot::Secondary, AdKind::Interstitial}, {Slot::Third, AdKind::Video}}},
  };
  return table;
}

constexpr std::string_view slotName(Slot slot) {
  switch (slot) {
    case Slot::Primary: return "primary";
    case Slot::Secondary: return "secondary";
    case Slot::Third: return "third";
  }
  return "?";
}

std::unique_ptr<AdSource> orNone(std::unique_ptr<AdSource> source) {
  return source ? std::move(source) : std::make_unique<NoAdSource>();
}

}  // namespace

AdLayer::AdLayer() : AdLayer(nullptr, nullptr, nullptr) {}

// The array order must follow the Slot enum, whose values serve as indexes: Primary 0, Secondary
// 1, Third 2.
AdLayer::AdLayer(std::unique_ptr<AdSource> primary, std::unique_ptr<AdSource> secondary,
                 std::unique_ptr<AdSource> third)
    : sources_{orNone(std::move(primary)), orNone(std::move(secondary)), orNone(std::move(third))} {}

void AdLayer::ShowInterstitial() { showFirstReady("ShowInterstitial"); }
void AdLayer::ShowRewardedVideo() { showFirstReady("ShowRewardedVideo"); }
void AdLayer::ShowSecondaryInterstitial() { showFirstReady("ShowSecondaryInterstitial"); }
void AdLayer::ShowInterstitialChain() { showFirstReady("ShowInterstitialChain"); }

void AdLayer::showFirstReady(std::string_view operation) {
  requests_.add(std::string(operation));
  for (const Operation& op : operations()) {
    if (op.name != operation) continue;
    for (const Choice& choice : op.order) {
      AdSource& source = *sources_[static_cast<std::size_t>(choice.slot)];
      // In the chain, if primary has no interstitial but secondary does, secondary shows it,
      // "secondary:Interstitial" is noted and third is not asked.
      if (!source.ready(choice.kind)) continue;
      source.show(choice.kind);
      shown_.add(std::string(slotName(choice.slot)) + ":" + std::string(adKindName(choice.kind)));
      return;  // at most one advert per request
    }
  }
}

}  // namespace farm
