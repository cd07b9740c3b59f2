#include "frontend/picture_supply.h"

#include <algorithm>

#include "frontend/picture_raster.h"

namespace farm {

namespace {

// A bitmap has one size, kept as 0.
int neededFor(const std::string& picture, float screenPixels) {
  return isScalable(picture) ? TextureCache::neededFor(screenPixels) : 0;
}

}  // namespace

PictureSupply::PictureSupply(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log,
                             const PictureStore* prepared)
    : textures_(renderer),
      source_(std::move(assetsDir), prepared, textures_.inPatches()),
      made_([this](const std::string& picture, int size) { return textures_.hasAtLeast(picture, size) != nullptr; }),
      log_(std::move(log)) {}

SDL_Texture* PictureSupply::get(const std::string& picture, float screenPixels, const PictureOnTarget* on) {
  if (failed_.count(picture)) return placeholder();
  const bool svg = isScalable(picture);
  const int needed = svg ? TextureCache::neededFor(screenPixels) : 0;
  if (SDL_Texture* t = find(picture, needed, on)) return t;
  if (SDL_Texture* t = svg ? stretched(picture, needed, screenPixels, on) : nullptr) return t;

  const int bucket = svg ? TextureCache::bucketFor(screenPixels) : 0;
  std::string error;
  SurfaceHandle surface = source_.rasterise(picture, bucket, error);
  if (SDL_Texture* t = surface ? textures_.add(picture, bucket, std::move(surface)) : nullptr) return t;
  return failed(picture, error.empty() ? SDL_GetError() : error);
}

SDL_Texture* PictureSupply::failed(const std::string& picture, const std::string& error) {
  failed_.insert(picture);
  if (reported_.insert(picture).second && log_)
    log_("picture '" + picture + "' could not be loaded: " + error + " (showing a placeholder)");
  return placeholder();
}

SDL_Texture* PictureSupply::placeholder() {
  placeholderDrawn_ = true;
  return textures_.placeholder([this] { return source_.placeholderPixels(); });
}

SDL_Texture* PictureSupply::find(const std::string& picture, int needed, const PictureOnTarget* on) {
  if (SDL_Texture* t = textures_.hasAtLeast(picture, needed, on)) return t;
  if (const auto size = source_.inHand(picture); size && *size >= needed) {
    // Asked for ahead: its pixels are made or nearly; waiting beats making them again.
    if (SDL_Texture* t = add(source_.take(picture))) return t;
  }
  // Read on this frame, as the first frame reads what it shows: a part that no longer holds
  // what shows is never drawn, not even for a frame.
  const int kept = source_.keptFor(picture, needed);
  return kept < 0 ? nullptr : fromStore(picture, kept, on);
}

// Only with a prepared store: the largest texture there is, stretched, while a
// raster of the right size is made on a worker thread.
SDL_Texture* PictureSupply::stretched(const std::string& picture, int needed, float screenPixels,
                                      const PictureOnTarget* on) {
  if (!source_.readsAhead()) return nullptr;
  auto [have, largest] = textures_.largest(picture);
  if (largest && !textures_.holds(largest, on)) have = -1, largest = nullptr;  // a part, drawn scaled
  const int largestKept = source_.largestKeptFor(picture, needed);
  if (have < largestKept && largestKept > 0) largest = fromStore(picture, largestKept, on);
  if (!largest) return nullptr;
  have = textures_.largest(picture).first;
  if (float(needed) <= float(have) * TextureCache::kStretchForgiven || source_.inHand(picture)) return largest;
  source_.rasteriseAhead(picture, TextureCache::bucketFor(screenPixels));
  return largest;
}

SDL_Texture* PictureSupply::fromStore(const std::string& picture, int size, const PictureOnTarget* on) {
  PictureFacts facts;
  std::optional<PicturePart> part;
  TextureHandle texture = source_.readTexture(textures_.renderer(), textures_.solidFormat(), picture, size, facts, on,
                                              &part);
  return textures_.add(picture, size, std::move(texture), std::move(facts), part);
}

SDL_Texture* PictureSupply::add(PictureResult result) {
  if (!result.pixels) return nullptr;
  return textures_.add(result.picture, result.size, std::move(result.pixels), std::move(result.facts));
}

std::optional<int> PictureSupply::readHereAt(const std::string& picture, float screenPixels,
                                             const PictureOnTarget& on) const {
  const int needed = neededFor(picture, screenPixels);
  if (failed_.count(picture) || textures_.hasAtLeast(picture, needed, &on) || source_.inHand(picture))
    return std::nullopt;
  const int kept = source_.keptFor(picture, needed);
  return kept < 0 ? std::nullopt : std::optional<int>(kept);
}

bool PictureSupply::prefetch(const std::string& picture, float screenPixels) {
  if (!source_.readsAhead() || failed_.count(picture)) return false;
  const int needed = neededFor(picture, screenPixels);
  if (const auto size = source_.inHand(picture)) return *size >= needed;
  if (textures_.hasAtLeast(picture, needed)) return true;
  const int kept = source_.keptFor(picture, needed);
  if (kept < 0) return false;
  source_.ask(picture, kept, made_);
  return true;
}

void PictureSupply::ownSize(const std::string& picture, float screenPixels) {
  if (!source_.readsAhead() || !isScalable(picture) || failed_.count(picture) || !source_.idle()) return;
  const int size = TextureCache::neededFor(screenPixels);
  if (textures_.at(picture, size) || !ownSizes_.insert({picture, size}).second) return;
  // The store keeps the shape the picture is drawn at; the rasteriser makes the picture's own.
  if (source_.keptFor(picture, size) == size)
    source_.readNow(picture, size);
  else
    source_.rasteriseAhead(picture, size);
}

bool PictureSupply::collectReady(double seconds) {
  source_.pump(made_);  // what waits its turn goes out even when the first frames took every picture in hand
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto budget = Uint64(std::max(seconds, 0.0) * double(SDL_GetPerformanceFrequency()));
  while (SDL_GetPerformanceCounter() - start < budget) {
    std::optional<PictureResult> result = source_.takeFinished();
    if (!result) break;
    add(std::move(*result));
    source_.pump(made_);
  }
  return source_.idle();
}

bool PictureSupply::readyFor(const std::string& picture, float screenPixels, Uint64 deadline) {
  if (!source_.readsAhead() || failed_.count(picture)) return true;
  const int needed = neededFor(picture, screenPixels);
  if (textures_.hasAtLeast(picture, needed)) return true;
  if (source_.inHand(picture)) {
    if (!source_.finished(picture) || SDL_GetPerformanceCounter() >= deadline) return false;
    const bool made = add(source_.take(picture));
    source_.pump(made_);
    // Unreadable, it is not asked for again: drawing falls back to rasterising it.
    if (!made || textures_.hasAtLeast(picture, needed)) return true;
  }
  // Kept at a size that will do: read now, ahead of the hidden pictures waiting their turn.
  const int kept = source_.keptFor(picture, needed);
  if (kept < 0) return true;  // drawing shows the largest there is stretched, or rasterises it
  source_.readNow(picture, kept);
  return false;
}

void PictureSupply::finishPending() {
  while (source_.inHandCount() > 0) {
    source_.waitForAll();
    collectReady(1e9);
  }
}

void PictureSupply::keepOnly(const std::set<std::string>& pictures) {
  source_.drop();
  textures_.keepOnly(pictures);
  failed_.clear();
  ownSizes_.clear();
}

}  // namespace farm
