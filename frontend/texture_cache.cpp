#include "frontend/texture_cache.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include <SDL_image.h>

#include "engine/data/data_limits.h"
#include "engine/data/picture_cost.h"
#include "engine/data/safe_file.h"
#include "frontend/large_blocks.h"

namespace farm {

namespace {

// What SDL adds to a texture's pixels when it allocates them (alignment).
constexpr std::size_t kTextureSlack = 64 * 1024;

bool isSvg(const std::string& picture) {
  const auto ext = std::filesystem::path(picture).extension().string();
  return ext == ".svg" || ext == ".SVG";
}

// Magenta and black squares: the placeholder when even the placeholder picture is gone.
SurfaceHandle checkerSurface() {
  constexpr int kSize = 64, kSquare = 16;
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
      const SDL_Rect px{x, y, 1, 1};
      SDL_FillRect(s.get(), &px, magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                         : SDL_MapRGBA(s->format, 0, 0, 0, 255));
    }
  return s;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log,
                           const PictureStore* prepared)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      log_(std::move(log)),
      prepared_(prepared),
      workers_(prepared ? std::make_unique<PictureWorkers>(PictureWorkers::defaultThreads()) : nullptr) {
  SDL_RendererInfo info{};
  inPatches_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureCache::~TextureCache() {
  workers_.reset();  // before the pictures it may still be reading
}

int TextureCache::neededFor(float screenPixels) {
  return static_cast<int>(std::clamp(std::ceil(screenPixels - kRoundingSlack), 1.0f, float(kMaxBucket)));
}

int TextureCache::bucketFor(float screenPixels) {
  // Half a pixel short is invisible, and keeps a size that float rounding puts a hair
  // over a bucket (2560.0002) from taking the next one.
  const auto wanted = static_cast<unsigned>(
      std::clamp(std::ceil(screenPixels - kRoundingSlack), float(kMinBucket), float(kMaxBucket)));
  if (wanted <= kFineFrom) return static_cast<int>(std::bit_ceil(wanted));
  // Rasterising costs by the pixel: a background a little wider than 2048 must not become 4096.
  return static_cast<int>((wanted + kFineStep - 1) / kFineStep * kFineStep);
}

SDL_Texture* TextureCache::get(const std::string& picture, float screenPixels) {
  if (failed_.count(picture)) return placeholder();
  const bool svg = isSvg(picture);
  const int needed = svg ? neededFor(screenPixels) : 0;
  if (SDL_Texture* t = find(picture, needed)) return t;
  if (SDL_Texture* t = svg ? stretched(picture, needed, screenPixels) : nullptr) return t;

  const int bucket = svg ? bucketFor(screenPixels) : 0;
  std::string error;
  SurfaceHandle surface = rasterisePicture(assetsDir_, picture, bucket, error);
  if (SDL_Texture* t = surface ? store(picture, bucket, std::move(surface)) : nullptr) return t;
  if (error.empty()) error = SDL_GetError();
  failed_.insert(picture);
  if (reported_.insert(picture).second && log_)
    log_("picture '" + picture + "' could not be loaded: " + error + " (showing a placeholder)");
  return placeholder();
}

bool TextureCache::prefetch(const std::string& picture, float screenPixels) {
  if (!workers_ || failed_.count(picture)) return false;
  const int needed = isSvg(picture) ? neededFor(screenPixels) : 0;
  if (const auto it = pending_.find(picture); it != pending_.end()) return it->second.size >= needed;
  const auto& sizes = textures_[picture];
  if (sizes.lower_bound(needed) != sizes.end()) return true;
  const int kept = keptFor(picture, needed);
  if (kept < 0) return false;
  const bool queued = std::any_of(waiting_.begin(), waiting_.end(),
                                  [&](const auto& wait) { return wait.first == picture && wait.second >= kept; });
  if (!queued) waiting_.emplace_back(picture, kept);
  pump();
  return true;
}

// A few pictures in the workers' hands at a time: made pixels wait for the main
// thread, and a scene's worth of them at once would double its memory.
void TextureCache::pump() {
  while (pending_.size() < kInFlight && !waiting_.empty()) {
    auto [picture, size] = std::move(waiting_.front());
    waiting_.pop_front();
    const auto& sizes = textures_[picture];
    if (pending_.count(picture) || sizes.lower_bound(size) != sizes.end()) continue;  // drawn meanwhile
    submit(picture, size);
  }
}

void TextureCache::submit(const std::string& picture, int size) {
  auto facts = std::make_shared<PictureFacts>();
  pending_[picture] = {size, workers_->submit([store = prepared_, picture, size, facts, cover = inPatches_] {
                         bool opaque = false;
                         SurfaceHandle pixels = store->load(picture, size, &opaque);
                         facts->opaque = opaque;
                         if (!pixels) return pixels;
                         learn(*pixels, cover, *facts);
                         large_blocks::warm(std::size_t(pixels->h) * std::size_t(pixels->pitch) + kTextureSlack);
                         return pixels;
                       }),
                       facts};
}

namespace {

// A job dropped before it ran leaves a broken promise: no pixels.
SurfaceHandle take(std::future<SurfaceHandle>& pixels) {
  try {
    return pixels.get();
  } catch (const std::future_error&) {
    return nullptr;
  }
}

}  // namespace

SDL_Texture* TextureCache::find(const std::string& picture, int needed) {
  auto& sizes = textures_[picture];
  // A texture at least as large as needed will do: shrinking never re-rasterises.
  if (auto it = sizes.lower_bound(needed); it != sizes.end()) return it->second.get();
  if (const auto it = pending_.find(picture); it != pending_.end() && it->second.size >= needed) {
    // Asked for ahead: its pixels are made or nearly; waiting beats making them again.
    Pending job = std::move(it->second);
    pending_.erase(it);
    if (SurfaceHandle pixels = take(job.pixels)) return store(picture, job.size, std::move(pixels), *job.facts);
  }
  const int kept = keptFor(picture, needed);
  return kept < 0 ? nullptr : fromStore(picture, kept);
}

// Only with a prepared store: the largest texture there is, stretched, while a
// raster of the right size is made on a worker thread.
SDL_Texture* TextureCache::stretched(const std::string& picture, int needed, float screenPixels) {
  if (!workers_) return nullptr;
  auto& sizes = textures_[picture];
  SDL_Texture* largest = sizes.empty() ? nullptr : sizes.rbegin()->second.get();
  const int largestKept = overKept(prepared_->largestSize(picture), needed) ? -1 : prepared_->largestSize(picture);
  if ((sizes.empty() || sizes.rbegin()->first < largestKept) && largestKept > 0)
    largest = fromStore(picture, largestKept);
  if (!largest) return nullptr;
  const int have = textures_[picture].rbegin()->first;
  if (float(needed) <= float(have) * kStretchForgiven || pending_.count(picture)) return largest;
  const int bucket = bucketFor(screenPixels);
  auto facts = std::make_shared<PictureFacts>();
  pending_[picture] = {bucket, workers_->submit([assets = assetsDir_, picture, bucket, facts, cover = inPatches_] {
                         std::string error;
                         SurfaceHandle pixels = rasterisePicture(assets, picture, bucket, error);
                         if (pixels) learn(*pixels, cover, *facts);
                         return pixels;
                       }),
                       facts};
  return largest;
}

bool TextureCache::collectReady(double seconds) {
  pump();  // what waits its turn goes out even when the first frames took every picture in hand
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto budget = Uint64(std::max(seconds, 0.0) * double(SDL_GetPerformanceFrequency()));
  for (auto it = pending_.begin(); it != pending_.end() && SDL_GetPerformanceCounter() - start < budget;) {
    if (it->second.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    if (SurfaceHandle pixels = take(it->second.pixels))
      store(it->first, it->second.size, std::move(pixels), *it->second.facts);
    it = pending_.erase(it);
    pump();
  }
  return pending_.empty() && waiting_.empty();
}

bool TextureCache::readyFor(const std::string& picture, float screenPixels, Uint64 deadline) {
  if (!workers_ || failed_.count(picture)) return true;
  const int needed = isSvg(picture) ? neededFor(screenPixels) : 0;
  const auto& sizes = textures_[picture];
  if (sizes.lower_bound(needed) != sizes.end()) return true;
  if (const auto it = pending_.find(picture); it != pending_.end()) {
    if (it->second.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready ||
        SDL_GetPerformanceCounter() >= deadline)
      return false;
    SurfaceHandle pixels = take(it->second.pixels);
    const bool made = pixels && store(picture, it->second.size, std::move(pixels), *it->second.facts);
    pending_.erase(it);
    pump();
    // Unreadable, it is not asked for again: drawing falls back to rasterising it.
    if (!made || sizes.lower_bound(needed) != sizes.end()) return true;
  }
  // Kept at a size that will do: read now, ahead of the hidden pictures waiting their turn.
  const int kept = keptFor(picture, needed);
  if (kept < 0) return true;  // drawing shows the largest there is stretched, or rasterises it
  std::erase_if(waiting_, [&](const auto& wait) { return wait.first == picture; });
  submit(picture, kept);
  return false;
}

void TextureCache::finishPending() {
  while (!pending_.empty()) {
    for (auto& [picture, job] : pending_) job.pixels.wait();
    collectReady(1e9);
  }
}

// A scene change: what the last scene asked for is not wanted any more.
void TextureCache::dropPending() {
  if (workers_) workers_->dropQueued();
  pending_.clear();
  waiting_.clear();
}

bool TextureCache::overKept(int kept, int needed) { return kept > std::max(needed, kMinBucket) * kMostKeptOver; }

int TextureCache::keptFor(const std::string& picture, int needed) const {
  const int kept = prepared_ ? prepared_->sizeAtLeast(picture, needed) : -1;
  return overKept(kept, needed) ? -1 : kept;
}

SDL_Texture* TextureCache::fromStore(const std::string& picture, int size) {
  bool opaque = false;
  std::optional<PictureCover> cover;
  TextureHandle texture = prepared_->loadTexture(renderer_, picture, size, opaque, inPatches_ ? &cover : nullptr);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  TextureHandle& slot = textures_[picture][size];
  replacing(slot);
  return remember((slot = std::move(texture)).get(), opaque, std::move(cover));
}

SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int bucket,
                               std::string& error) {
  return rasterisePicture(assetsDir, picture, bucket, bucket, error);
}

SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int width, int height,
                               std::string& error) {
  // Read whole and judged before SDL_image sees it: it would read a pipe without end, and
  // decode whatever a header claims.
  const bool svg = isSvg(picture);
  const std::size_t limit = svg ? data::kMaxSvgFileBytes : data::kMaxPictureFileBytes;
  std::string bytes;
  if (const auto read = data::readInside(assetsDir, picture, bytes, limit); read != data::FileRead::Ok) {
    error = read == data::FileRead::Missing ? "no file " + (assetsDir / picture).string() : data::fileProblem(read, limit);
    return nullptr;
  }
  if (bytes.empty()) error = "is an empty file";
  else error = svg ? data::svgProblem(bytes, width, height) : data::pngProblem(bytes);
  if (!error.empty()) return nullptr;
  SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SurfaceHandle surface(!file ? nullptr : svg ? IMG_LoadSizedSVG_RW(file, width, height) : IMG_LoadPNG_RW(file));
  if (file) SDL_RWclose(file);
  if (!surface) error = IMG_GetError();
  else if (surface->w < 1 || surface->h < 1) error = "the picture is empty";
  return error.empty() ? std::move(surface) : nullptr;
}

void TextureCache::learn(const SDL_Surface& pixels, bool wantCover, PictureFacts& facts) {
  if (!facts.opaque) facts.opaque = everyPixelOpaque(pixels);
  if (wantCover && !*facts.opaque) facts.cover = PictureCover::of(pixels);
}

SDL_Texture* TextureCache::remember(SDL_Texture* texture, bool opaque, std::optional<PictureCover> cover) {
  ++made_;
  if (opaque) opaque_.insert(texture);
  else if (cover && cover->inPatches()) covers_[texture] = std::move(*cover);
  return texture;
}

const PictureCover* TextureCache::cover(const SDL_Texture* texture) const {
  const auto it = covers_.find(texture);
  return it == covers_.end() ? nullptr : &it->second;
}

SDL_Texture* TextureCache::store(const std::string& picture, int bucket, SurfaceHandle surface, PictureFacts facts) {
  // In the software renderer's own format, an opaque picture is copied row by row
  // and a translucent one takes SDL's quicker blender.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!surface) return nullptr;
  TextureHandle texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, surface->w,
                                          surface->h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, surface->pixels, surface->pitch) != 0) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  learn(*surface, inPatches_ && !facts.cover, facts);
  TextureHandle& slot = textures_[picture][bucket];
  replacing(slot);
  return remember((slot = std::move(texture)).get(), *facts.opaque, std::move(facts.cover));
}

void TextureCache::forget(const SDL_Texture* texture) {
  opaque_.erase(texture);
  covers_.erase(texture);
  if (const auto it = mirrors_.find(texture); it != mirrors_.end()) {
    forget(it->second.get());
    mirrors_.erase(it);
  }
}

void TextureCache::replacing(const TextureHandle& slot) {
  if (slot) forget(slot.get());
}

// Copied onto a canvas of its own size and read back: a texture of the software renderer has
// no other way out.
SurfaceHandle TextureCache::pixelsOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w < 1 || h < 1) return nullptr;
  const TextureHandle canvas(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  SurfaceHandle pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas || !pixels) return nullptr;
  SDL_Texture* const before = SDL_GetRenderTarget(renderer_);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const bool read = SDL_SetRenderTarget(renderer_, canvas.get()) == 0 &&
                    SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
  SDL_SetRenderTarget(renderer_, before);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return read ? std::move(pixels) : nullptr;
}

SDL_Texture* TextureCache::mirrored(SDL_Texture* texture) {
  if (const auto it = mirrors_.find(texture); it != mirrors_.end()) return it->second.get();
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || long(w) * long(h) > kMostMirroredPixels)
    return nullptr;
  SurfaceHandle pixels = pixelsOf(texture);
  if (!pixels) return nullptr;
  for (int y = 0; y < pixels->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + std::ptrdiff_t(y) * pixels->pitch);
    std::reverse(row, row + pixels->w);
  }
  TextureHandle mirror(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
  if (!mirror || SDL_UpdateTexture(mirror.get(), nullptr, pixels->pixels, pixels->pitch) != 0) return nullptr;
  SDL_SetTextureBlendMode(mirror.get(), SDL_BLENDMODE_BLEND);
  PictureFacts facts;
  facts.opaque = opaque(texture);
  learn(*pixels, inPatches_, facts);
  SDL_Texture* made = remember(mirror.get(), *facts.opaque, std::move(facts.cover));
  mirrors_[texture] = std::move(mirror);
  return made;
}

SDL_Texture* TextureCache::placeholder() {
  placeholderDrawn_ = true;
  if (placeholder_) return placeholder_.get();
  std::string error;
  SurfaceHandle surface = rasterisePicture(assetsDir_, kPlaceholder, 256, error);
  if (!surface) surface = checkerSurface();
  placeholder_.reset(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
  return placeholder_.get();
}

void TextureCache::keepOnly(const std::set<std::string>& pictures) {
  dropPending();
  std::erase_if(textures_, [&](const auto& entry) {
    if (pictures.count(entry.first)) return false;
    for (const auto& [size, texture] : entry.second) forget(texture.get());
    return true;
  });
  failed_.clear();
}

}  // namespace farm
