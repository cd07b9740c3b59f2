/*
 * Checks which advert source answers a request to the ad layer, and what the layer remembers of
 * it. Fake sources fill the primary, secondary and third slots, report a fixed set of kinds as
 * ready and log their shows to vectors owned by the test. A test makes requests, then compares the
 * layer's own record with those logs. Further tests cover a layer without sources, the limit on
 * remembered entries and the two simple sources.
 */
#include "shell/ad_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/demo_ad_source.h"
#include "shell/no_ad_source.h"

namespace farm {
namespace {

// A source that holds exactly the kinds it is told and logs what it shows.
struct FakeSource : AdSource {
  // Showing an advert doesn't remove its kind, so a source stays ready however often it is used;
  // the long-run test depends on that.
  std::set<AdKind> loaded;
  // Borrowed: the vector belongs to the test and must outlive the layer that owns this source.
  std::vector<AdKind>* log;
  FakeSource(std::set<AdKind> kinds, std::vector<AdKind>* shows) : loaded(std::move(kinds)), log(shows) {}
  bool ready(AdKind kind) const override { return loaded.count(kind) > 0; }
  void show(AdKind kind) override { log->push_back(kind); }
};

using K = AdKind;
constexpr auto I = AdKind::Interstitial;
constexpr auto R = AdKind::RewardedVideo;
constexpr auto V = AdKind::Video;

enum class Op { Interstitial, Rewarded, Secondary, Chain };

// Expected text is slot, colon, kind, such as third:Video when the third source's video fills the
// request.
struct Case {
  Op op;
  std::set<K> primary, secondary, third;
  std::string expected;  // "" = nothing shown
};

void request(AdLayer& ads, Op op) {
  switch (op) {
    case Op::Interstitial: ads.ShowInterstitial(); break;
    case Op::Rewarded: ads.ShowRewardedVideo(); break;
    case Op::Secondary: ads.ShowSecondaryInterstitial(); break;
    case Op::Chain: ads.ShowInterstitialChain(); break;
  }
}

// The names match what the layer records in requests(), so they serve as expected values as well
// as failure text.
const char* opName(Op op) {
  switch (op) {
    case Op::Interstitial: return "ShowInterstitial";
    case Op::Rewarded: return "ShowRewardedVideo";
    case Op::Secondary: return "ShowSecondaryInterstitial";
    case Op::Chain: return "ShowInterstitialChain";
  }
  return "?";
}

const std::set<K> kAll{I, R, V};

TEST(AdLayer, EachOperationShowsTheFirstReadyAdvertOfItsFallbackOrder) {
  // Sources that an operation must not use are stocked on purpose. With just rewarded and video in
  // the primary, ShowInterstitial must show nothing although the other two hold all kinds.
  const Case cases[] = {
      // ShowInterstitial: the primary interstitial only.
      {Op::Interstitial, {I}, {}, {}, "primary:Interstitial"},
      {Op::Interstitial, {R, V}, kAll, kAll, ""},
      // ShowRewardedVideo: primary rewarded, else the third's rewarded.
      {Op::Rewarded, {R}, {}, {R}, "primary:RewardedVideo"},
      {Op::Rewarded, {I, V}, kAll, {R}, "third:RewardedVideo"},
      {Op::Rewarded, {}, kAll, {I, V}, ""},
      // ShowSecondaryInterstitial: the secondary interstitial only.
      {Op::Secondary, kAll, {I}, kAll, "secondary:Interstitial"},
      {Op::Secondary, kAll, {R, V}, kAll, ""},
      // ShowInterstitialChain: primary interstitial, secondary interstitial, third's video.
      {Op::Chain, {I}, {I}, {V}, "primary:Interstitial"},
      {Op::Chain, {R, V}, {I}, {V}, "secondary:Interstitial"},
      {Op::Chain, {R, V}, {R, V}, {V}, "third:Video"},
      {Op::Chain, {R, V}, {R, V}, {I, R}, ""},
  };
  for (const Case& c : cases) {
    // Declared before the layer so that the logs are destroyed after it.
    std::vector<AdKind> p, s, t;
    AdLayer ads(std::make_unique<FakeSource>(c.primary, &p), std::make_unique<FakeSource>(c.secondary, &s),
                std::make_unique<FakeSource>(c.third, &t));
    request(ads, c.op);
    // An empty expectation becomes an empty list, so its size, 0 or 1, is also the number of shows
    // expected across the three logs.
    const std::vector<std::string> expected = c.expected.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.expected};
    EXPECT_EQ(ads.shown(), expected) << opName(c.op);
    EXPECT_EQ(p.size() + s.size() + t.size(), expected.size()) << opName(c.op) << ": at most one advert per request";
    EXPECT_EQ(ads.requests(), std::vector<std::string>{opName(c.op)});
  }
}

TEST(AdLayer, WithoutSourcesRequestsAreRecordedButNothingIsShown) {
  AdLayer ads;
  ads.ShowInterstitial();
  ads.ShowRewardedVideo();
  ads.ShowSecondaryInterstitial();
  ads.ShowInterstitialChain();
  EXPECT_TRUE(ads.shown().empty());
  const std::vector<std::string> expected{"ShowInterstitial", "ShowRewardedVideo", "ShowSecondaryInterstitial",
                                          "ShowInterstitialChain"};
  EXPECT_EQ(ads.takeRequests(), expected);
  EXPECT_TRUE(ads.requests().empty()) << "takeRequests empties the record";
}

// A game left running requests adverts at every scene change; the layer keeps only the latest.
TEST(AdLayer, RemembersOnlyTheLatestRequestsAndAdvertsShown) {
  std::vector<AdKind> p, s, t;
  AdLayer ads(std::make_unique<FakeSource>(std::set<K>{I}, &p), std::make_unique<FakeSource>(std::set<K>{}, &s),
              std::make_unique<FakeSource>(std::set<K>{}, &t));
  const std::size_t kept = 64;  // the latest 64 requests, as the scenario runner's `expect advert` relies on
  // Makes 1280 requests, twenty times the limit. Only the chain finds a ready advert, so the
  // primary shows 640, and the single request after the loop makes 641.
  for (std::size_t i = 0; i < 10 * kept; ++i) {
    ads.ShowInterstitialChain();
    ads.ShowSecondaryInterstitial();
  }
  ads.ShowInterstitial();
  EXPECT_EQ(p.size(), 10 * kept + 1) << "forgetting never stops an advert";
  // Asserted rather than expected, because the indexing below needs those entries to exist.
  ASSERT_EQ(ads.requests().size(), kept);
  EXPECT_EQ(ads.requests().back(), "ShowInterstitial") << "the newest last";
  EXPECT_EQ(ads.requests()[kept - 2], "ShowSecondaryInterstitial");
  EXPECT_EQ(ads.requests()[kept - 3], "ShowInterstitialChain");
  // Shows have their own cap: 641 happened and 64 remain.
  EXPECT_EQ(ads.shown().size(), kept);

  EXPECT_EQ(ads.takeRequests().size(), kept);
  // No source here holds a rewarded advert, so this is recorded as a request without being shown.
  ads.ShowRewardedVideo();
  EXPECT_EQ(ads.requests(), std::vector<std::string>{"ShowRewardedVideo"}) << "a fresh record after taking";
}

TEST(AdSources, NoneIsNeverReadyAndTheDemoCardNamesItsSlot) {
  // The presenter captures this by reference, so it must outlive the layer and its demo source.
  std::vector<std::string> captions;
  auto presenter = [&captions](std::string caption) { captions.push_back(std::move(caption)); };

  NoAdSource none;
  for (AdKind kind : {I, R, V}) EXPECT_FALSE(none.ready(kind)) << adKindName(kind);

  AdLayer ads(std::make_unique<NoAdSource>(), std::make_unique<DemoAdSource>("secondary", presenter),
              std::make_unique<NoAdSource>());
  // The primary has nothing, so the chain falls to the secondary slot, where the demo source is
  // ready for an interstitial.
  ads.ShowInterstitialChain();
  EXPECT_EQ(ads.shown(), std::vector<std::string>{"secondary:Interstitial"});
  EXPECT_EQ(captions, std::vector<std::string>{"Demo advert (secondary source): Interstitial"})
      << "the demo card is presented, naming the slot that filled it";
}

}  // namespace
}  // namespace farm
