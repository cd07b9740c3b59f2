/*
 * Owns textures by picture and size, and keeps what is known of each in side tables keyed by the
 * texture's address. Both ways of adding end in put, which fills the slot, and remember, which
 * records opacity or cover. Lookups lend plain pointers that last until the texture is replaced or
 * its picture dropped. SDL may give a new texture a freed one's address, so forget has to run
 * before a texture goes, or the new one would inherit its facts. Mirrors and copies with alpha are
 * made on demand by reading the texture back.
 */
#include "frontend/texture_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "frontend/pixel_rows.h"
#include "frontend/solid_format.h"

namespace farm {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer), solidFormat_(solidFormatOf(renderer)) {
  SDL_RendererInfo info{};
  inPatches_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureHandle TextureCache::textureOf(SDL_Surface& argb, bool opaque) const {
  const Uint32 format = opaque ? solidFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888);
  // makeSolid reads its input as ARGB8888, so any other format is refused.
  if (argb.format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  // After this the bytes of an opaque surface may no longer match the format it declares, so a
  // caller must not read it again as ARGB8888.
  if (format != SDL_PIXELFORMAT_ARGB8888) {
    // In place: a second surface of a background's size would cost its pages on the frame.
    for (int y = 0; y < argb.h; ++y)
      makeSolid(format, reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb.pixels) + std::ptrdiff_t(y) * argb.pitch),
                std::size_t(argb.w));
  }
  TextureHandle texture(SDL_CreateTexture(renderer_, format, pictureAccessOn(renderer_), argb.w, argb.h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, argb.pixels, argb.pitch) != 0) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

int TextureCache::neededFor(float screenPixels) {
  // 100.4 gives 100 and 100.6 gives 101; unlike bucketFor, the result is not rounded up to a
  // shared size.
  return static_cast<int>(std::clamp(std::ceil(screenPixels - kRoundingSlack), 1.0f, float(kMaxBucket)));
}

int TextureCache::bucketFor(float screenPixels) {
  // Half a pixel short is invisible, and keeps a size that float rounding puts a hair
  // over a bucket (2560.0002) from taking the next one.
  const auto wanted = static_cast<unsigned>(
      std::clamp(std::ceil(screenPixels - kRoundingSlack), float(kMinBucket), float(kMaxBucket)));
  // 300 becomes 512. Above 1024, 1100 becomes (1100 + 255) / 256 * 256 = 1280, and as 4096 is
  // itself a multiple of 256, no result passes kMaxBucket.
  if (wanted <= kFineFrom) return static_cast<int>(std::bit_ceil(wanted));
  // Rasterising costs by the pixel: a background a little wider than 2048 must not become 4096.
  return static_cast<int>((wanted + kFineStep - 1) / kFineStep * kFineStep);
}

SDL_Texture* TextureCache::hasAtLeast(const std::string& picture, int size) const {
  const auto sizes = textures_.find(picture);
  if (sizes == textures_.end()) return nullptr;
  const auto it = sizes->second.lower_bound(size);
  return it == sizes->second.end() ? nullptr : it->second.get();
}

SDL_Texture* TextureCache::hasAtLeast(const std::string& picture, int size, const PictureOnTarget* on) const {
  const auto sizes = textures_.find(picture);
  if (sizes == textures_.end()) return nullptr;
  // A texture large enough may still hold too small a part of the picture, so the larger ones are
  // tried in turn.
  for (auto it = sizes->second.lower_bound(size); it != sizes->second.end(); ++it)
    if (holds(it->second.get(), on)) return it->second.get();
  return nullptr;
}

SDL_Texture* TextureCache::at(const std::string& picture, int size) const {
  const auto sizes = textures_.find(picture);
  if (sizes == textures_.end()) return nullptr;
  const auto it = sizes->second.find(size);
  return it == sizes->second.end() ? nullptr : it->second.get();
}

std::pair<int, SDL_Texture*> TextureCache::largest(const std::string& picture) const {
  const auto sizes = textures_.find(picture);
  if (sizes == textures_.end() || sizes->second.empty()) return {-1, nullptr};
  return {sizes->second.rbegin()->first, sizes->second.rbegin()->second.get()};
}

SDL_Texture* TextureCache::add(const std::string& picture, int size, SurfaceHandle pixels, PictureFacts facts) {
  // In the software renderer's own format, an opaque picture is copied row by row
  // and a translucent one takes SDL's quicker blender.
  if (pixels && pixels->format->format != SDL_PIXELFORMAT_ARGB8888)
    pixels.reset(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!pixels) return nullptr;
  // This has to come before textureOf, which may clear the alpha in place. facts.opaque must be
  // set after it, since the next line dereferences it.
  facts.learn(*pixels, inPatches_ && !facts.cover);
  TextureHandle texture = textureOf(*pixels, *facts.opaque);
  if (!texture) return nullptr;
  return put(picture, size, std::move(texture), std::move(facts));
}

SDL_Texture* TextureCache::add(const std::string& picture, int size, TextureHandle texture, PictureFacts facts,
                               std::optional<PicturePart> part) {
  return texture ? put(picture, size, std::move(texture), std::move(facts), part) : nullptr;
}

SDL_Texture* TextureCache::put(const std::string& picture, int size, TextureHandle texture, PictureFacts facts,
                               std::optional<PicturePart> part) {
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  TextureHandle& slot = textures_[picture][size];
  // The old texture's facts go while its address is still at hand; the assignment below then frees
  // it, and pointers lent out for this size earlier are dead.
  if (slot) forget(slot.get());
  slot = std::move(texture);
  if (part) parts_[slot.get()] = *part;
  return remember(slot.get(), std::move(facts));
}

const PicturePart* TextureCache::part(const SDL_Texture* texture) const {
  const auto it = parts_.find(texture);
  return it == parts_.end() ? nullptr : &it->second;
}

bool TextureCache::holds(const SDL_Texture* texture, const PictureOnTarget* on) const {
  const PicturePart* held = part(texture);
  return !held || holdsShown(*held, on);
}

bool TextureCache::pictureSize(SDL_Texture* texture, int& width, int& height) const {
  // The texture of a part has its own, different size, so the whole picture's recorded size is
  // given instead of SDL's answer.
  if (const PicturePart* held = part(texture)) {
    width = held->width, height = held->height;
    return true;
  }
  return SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0;
}

SDL_Texture* TextureCache::remember(SDL_Texture* texture, PictureFacts facts) {
  ++made_;
  // Opacity that is not known counts as not opaque. An opaque texture gets no cover, and a cover
  // that gains nothing from patches is not kept.
  if (facts.opaque.value_or(false))
    opaque_.insert(texture);
  else if (facts.cover && facts.cover->inPatches())
    covers_[texture] = std::move(*facts.cover);
  return texture;
}

const PictureCover* TextureCache::cover(const SDL_Texture* texture) const {
  const auto it = covers_.find(texture);
  return it == covers_.end() ? nullptr : &it->second;
}

void TextureCache::forget(const SDL_Texture* texture) {
  opaque_.erase(texture);
  parts_.erase(texture);
  covers_.erase(texture);
  withAlpha_.erase(texture);
  // The mirror was registered by remember too, so its own entries go before it is freed, and so
  // does a mirror made of it. Erasing other entries of an unordered_map leaves this iterator
  // valid.
  if (const auto it = mirrors_.find(texture); it != mirrors_.end()) {
    forget(it->second.get());
    mirrors_.erase(it);
  }
}

// Copied onto a canvas of its own size and read back: a texture of the software renderer has
// no other way out.
SurfaceHandle TextureCache::pixelsOf(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w < 1 || h < 1) return nullptr;
  const TextureHandle canvas(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  SurfaceHandle pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!canvas || !pixels) return nullptr;
  // Kept so that a call in the middle of a frame leaves the renderer drawing where it was, whether
  // or not the read succeeds.
  SDL_Texture* const before = SDL_GetRenderTarget(renderer_);
  // Without blending the stored alpha is copied as it is, not mixed with whatever the new canvas
  // holds; white and 255 switch off any tint or fade. The blend mode is put back below, the two
  // mods stay at these values.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const bool read = SDL_SetRenderTarget(renderer_, canvas.get()) == 0 &&
                    SDL_RenderCopy(renderer_, texture, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) ==
                        0;
  SDL_SetRenderTarget(renderer_, before);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return read ? std::move(pixels) : nullptr;
}

SDL_Texture* TextureCache::mirrored(SDL_Texture* texture) {
  if (const auto it = mirrors_.find(texture); it != mirrors_.end()) return it->second.get();
  int w = 0, h = 0;
  // The limit is on area, not on a side: 1024 x 256 still passes, 513 x 512 does not.
  if (part(texture) || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
      long(w) * long(h) > kMostMirroredPixels)
    return nullptr;
  SurfaceHandle pixels = pixelsOf(texture);
  if (!pixels) return nullptr;
  for (int y = 0; y < pixels->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + std::ptrdiff_t(y) * pixels->pitch);
    std::reverse(row, row + pixels->w);
  }
  PictureFacts facts;
  // Mirroring moves pixels without changing them, so opacity carries over; the cover does not, as
  // its places have moved, and is left to learn.
  facts.opaque = opaque(texture);
  facts.learn(*pixels, inPatches_);
  TextureHandle mirror = textureOf(*pixels, *facts.opaque);
  if (!mirror) return nullptr;
  // Registered before the handle moves into the map: moving a unique_ptr keeps the address, so the
  // tables' key stays right.
  SDL_Texture* made = remember(mirror.get(), std::move(facts));
  mirrors_[texture] = std::move(mirror);
  return made;
}

SDL_Texture* TextureCache::withAlpha(SDL_Texture* texture) {
  Uint32 format = 0;
  if (!opaque(texture) || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
      format == SDL_PIXELFORMAT_ARGB8888)
    return texture;
  if (const auto it = withAlpha_.find(texture); it != withAlpha_.end()) return it->second.get();
  SurfaceHandle pixels = pixelsOf(texture);
  TextureHandle copy = pixels ? textureOf(*pixels, false) : nullptr;
  // On failure the caller gets the original, not null, and nothing is stored, so the next call
  // tries again.
  if (!copy) return texture;
  // The copy does not pass through remember, so opaque() is false for it and withAlpha given the
  // copy returns it unchanged.
  return (withAlpha_[texture] = std::move(copy)).get();
}

SDL_Texture* TextureCache::placeholder(const std::function<SurfaceHandle()>& pixels) {
  if (placeholder_) return placeholder_.get();
  SurfaceHandle surface = pixels();
  // If no texture comes of it the handle stays null, and the next call asks for the pixels again.
  placeholder_.reset(surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr);
  if (placeholder_) SDL_SetTextureBlendMode(placeholder_.get(), SDL_BLENDMODE_BLEND);
  return placeholder_.get();
}

void TextureCache::keepOnly(const std::set<std::string>& pictures) {
  std::erase_if(textures_, [&](const auto& entry) {
    if (pictures.count(entry.first)) return false;
    // Runs before erase_if drops the entry and frees its textures, while their addresses still
    // identify them.
    for (const auto& [size, texture] : entry.second) forget(texture.get());
    return true;
  });
}

}  // namespace farm
