#include "frontend/texture_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <SDL_image.h>

namespace farm {

namespace {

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

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)), log_(std::move(log)) {}

int TextureCache::bucketFor(float screenPixels) {
  const auto wanted = static_cast<unsigned>(std::clamp(std::ceil(screenPixels), float(kMinBucket), float(kMaxBucket)));
  if (wanted <= kFineFrom) return static_cast<int>(std::bit_ceil(wanted));
  // Rasterising costs by the pixel: a background a little wider than 2048 must not become 4096.
  return static_cast<int>((wanted + kFineStep - 1) / kFineStep * kFineStep);
}

SDL_Texture* TextureCache::get(const std::string& picture, float screenPixels) {
  if (failed_.count(picture)) return placeholder();
  const int bucket = isSvg(picture) ? bucketFor(screenPixels) : 0;
  auto& sizes = textures_[picture];
  // A texture at least as large as needed will do: shrinking never re-rasterises.
  if (auto it = sizes.lower_bound(bucket); it != sizes.end()) return it->second.get();

  std::string error;
  SurfaceHandle surface = loadSurface(picture, bucket, error);
  if (SDL_Texture* t = surface ? store(picture, bucket, std::move(surface)) : nullptr) return t;
  if (error.empty()) error = SDL_GetError();
  failed_.insert(picture);
  if (reported_.insert(picture).second && log_)
    log_("picture '" + picture + "' could not be loaded: " + error + " (showing a placeholder)");
  return placeholder();
}

SurfaceHandle TextureCache::loadSurface(const std::string& picture, int bucket, std::string& error) const {
  const auto path = (assetsDir_ / picture).string();
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    error = "no file " + path;
    return nullptr;
  }
  SurfaceHandle surface(isSvg(picture) ? IMG_LoadSizedSVG_RW(file, bucket, bucket) : IMG_Load_RW(file, 0));
  SDL_RWclose(file);
  if (!surface) error = IMG_GetError();
  else if (surface->w < 1 || surface->h < 1) error = "the picture is empty";
  return error.empty() ? std::move(surface) : nullptr;
}

SDL_Texture* TextureCache::store(const std::string& picture, int bucket, SurfaceHandle surface) {
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return (textures_[picture][bucket] = std::move(texture)).get();
}

SDL_Texture* TextureCache::placeholder() {
  placeholderDrawn_ = true;
  if (placeholder_) return placeholder_.get();
  std::string error;
  SurfaceHandle surface = loadSurface(kPlaceholder, 256, error);
  if (!surface) surface = checkerSurface();
  placeholder_.reset(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
  return placeholder_.get();
}

void TextureCache::clear() {
  textures_.clear();
  failed_.clear();
}

}  // namespace farm
