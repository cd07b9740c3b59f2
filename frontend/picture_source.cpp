#include "frontend/picture_source.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "frontend/large_blocks.h"
#include "frontend/picture_raster.h"
#include "frontend/texture_cache.h"

namespace farm {

namespace {

// What SDL adds to a texture's pixels when it allocates them (alignment).
constexpr std::size_t kTextureSlack = 64 * 1024;

bool isReady(const std::future<PictureResult>& result) {
  return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

PictureSource::PictureSource(std::filesystem::path assetsDir, const PictureStore* prepared, bool wantCover)
    : assetsDir_(std::move(assetsDir)),
      prepared_(prepared),
      wantCover_(wantCover),
      workers_(prepared ? std::make_unique<PictureWorkers>(PictureWorkers::defaultThreads()) : nullptr) {}

PictureSource::~PictureSource() {
  workers_.reset();  // before the pictures it may still be reading
}

SurfaceHandle PictureSource::rasterise(const std::string& picture, int bucket, std::string& error) const {
  return rasterisePicture(assetsDir_, picture, bucket, error);
}

SurfaceHandle PictureSource::placeholderPixels() const {
  std::string error;
  SurfaceHandle surface = rasterise(kPlaceholder, 256, error);
  return surface ? std::move(surface) : checkerSurface();
}

bool PictureSource::overKept(int kept, int needed) const {
  return kept > std::max(needed, TextureCache::kMinBucket) * kMostKeptOver;
}

int PictureSource::keptFor(const std::string& picture, int needed) const {
  const int kept = prepared_ ? prepared_->sizeAtLeast(picture, needed) : -1;
  return overKept(kept, needed) ? -1 : kept;
}

int PictureSource::largestKeptFor(const std::string& picture, int needed) const {
  const int kept = prepared_ ? prepared_->largestSize(picture) : -1;
  return overKept(kept, needed) ? -1 : kept;
}

TextureHandle PictureSource::readTexture(SDL_Renderer* renderer, Uint32 solidFormat, const std::string& picture,
                                         int size, PictureFacts& facts, const PictureOnTarget* on,
                                         std::optional<PicturePart>* part) {
  bool opaque = false;
  TextureHandle texture = prepared_->loadTexture(renderer, solidFormat, picture, size, opaque,
                                                 wantCover_ ? &facts.cover : nullptr, on, part);
  facts.opaque = opaque;
  pastFirstFrame_ = pastFirstFrame_ || texture;
  return texture;
}

void PictureSource::ask(const std::string& picture, int size, const Made& made) {
  const bool queued = std::any_of(waiting_.begin(), waiting_.end(),
                                  [&](const auto& wait) { return wait.first == picture && wait.second >= size; });
  if (!queued) waiting_.emplace_back(picture, size);
  pump(made);
}

// A few pictures in the workers' hands at a time: made pixels wait for the main
// thread, and a scene's worth of them at once would double its memory.
//
// The very first frame is drawn at once, with nothing to overlap: a large picture it shows is
// read faster by the main thread straight into its texture, with no second copy of its pixels
// made and faulted in meanwhile (half the fresh memory at the start, where fresh pages are
// the cost). So large pictures wait in the queue until the first frame is over.
void PictureSource::pump(const Made& made) {
  for (auto it = waiting_.begin(); inHand_.size() < kInFlight && it != waiting_.end();) {
    if (heldForFirstFrame(it->second)) {
      ++it;
      continue;
    }
    auto [picture, size] = std::move(*it);
    it = waiting_.erase(it);
    if (inHand_.count(picture) || made(picture, size)) continue;  // drawn meanwhile
    read(picture, size);
  }
}

void PictureSource::readNow(const std::string& picture, int size) {
  pastFirstFrame_ = true;  // waited for: the frame is not the first
  std::erase_if(waiting_, [&](const auto& wait) { return wait.first == picture; });
  read(picture, size);
}

void PictureSource::read(const std::string& picture, int size) {
  submit(picture, size, [store = prepared_, picture, size, cover = wantCover_] {
    PictureResult result{picture, size, nullptr, {}};
    bool opaque = false;
    result.pixels = store->load(picture, size, &opaque);
    result.facts.opaque = opaque;
    if (!result.pixels) return result;
    result.facts.learn(*result.pixels, cover);
    large_blocks::warm(std::size_t(result.pixels->h) * std::size_t(result.pixels->pitch) + kTextureSlack);
    return result;
  });
}

void PictureSource::rasteriseAhead(const std::string& picture, int bucket) {
  submit(picture, bucket, [assets = assetsDir_, picture, bucket, cover = wantCover_] {
    PictureResult result{picture, bucket, nullptr, {}};
    std::string error;
    result.pixels = rasterisePicture(assets, picture, bucket, error);
    if (result.pixels) result.facts.learn(*result.pixels, cover);
    return result;
  });
}

void PictureSource::submit(const std::string& picture, int size, std::function<PictureResult()> job) {
  inHand_[picture] = {size, workers_->submit(std::move(job))};
}

std::optional<int> PictureSource::inHand(const std::string& picture) const {
  const auto it = inHand_.find(picture);
  return it == inHand_.end() ? std::nullopt : std::optional<int>(it->second.size);
}

bool PictureSource::finished(const std::string& picture) const {
  const auto it = inHand_.find(picture);
  return it != inHand_.end() && isReady(it->second.result);
}

PictureResult PictureSource::take(const std::string& picture) {
  pastFirstFrame_ = true;
  auto node = inHand_.extract(picture);
  assert(node && "take only what is in hand");
  try {
    return node.mapped().result.get();
  } catch (const std::future_error&) {  // dropped before it ran: no pixels
    return {picture, node.mapped().size, nullptr, {}};
  }
}

std::optional<PictureResult> PictureSource::takeFinished() {
  pastFirstFrame_ = true;  // what is left is collected after a frame, even one that made nothing
  const auto it = std::find_if(inHand_.begin(), inHand_.end(),
                               [](const auto& job) { return isReady(job.second.result); });
  if (it == inHand_.end()) return std::nullopt;
  return take(std::string(it->first));
}

void PictureSource::waitForAll() {
  for (auto& [picture, job] : inHand_) job.result.wait();
}

void PictureSource::drop() {
  if (workers_) workers_->dropQueued();
  inHand_.clear();
  waiting_.clear();
}

}  // namespace farm
