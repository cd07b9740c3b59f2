#pragma once
#include <string_view>

namespace farm {

// The kinds of full-screen advert a source can hold.
enum class AdKind { Interstitial, RewardedVideo, Video };

inline constexpr std::string_view adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::RewardedVideo: return "RewardedVideo";
    case AdKind::Video: return "Video";
  }
  return "?";
}

// One advert network as the advertising layer sees it: it loads by itself and
// is asked only whether an advert is ready and to show it.
class AdSource {
 public:
  virtual ~AdSource() = default;
  virtual bool ready(AdKind kind) const = 0;
  virtual void show(AdKind kind) = 0;
};

}  // namespace farm
