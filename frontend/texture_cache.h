#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <SDL.h>

#include "frontend/picture_cover.h"
#include "frontend/picture_part.h"
#include "frontend/sdl_handles.h"

namespace farm {

// The textures of one renderer, by picture and by size, with what drawing needs to know of
// each (opaque, or where it is clear, solid or blended) and their mirrored copies. It makes
// textures of the pixels it is given and never reads a file.
//
// SVGs are made at the size they appear on screen, rounded up to a power of two so a scale
// animation re-rasterises a handful of times, not every frame; above 1024 px, where a
// doubling would cost a large fraction of a second, to the next 256 px.
class TextureCache {
 public:
  static constexpr int kMinBucket = 16;
  static constexpr int kMaxBucket = 4096;
  static constexpr unsigned kFineFrom = 1024;
  static constexpr unsigned kFineStep = 256;
  static constexpr float kRoundingSlack = 0.5f;
  // Stretching a texture by up to this much is not worth a new raster.
  static constexpr float kStretchForgiven = 1.25f;

  explicit TextureCache(SDL_Renderer* renderer);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  static int bucketFor(float screenPixels);
  // The pixels a texture needs on its longer side to be drawn `screenPixels` across.
  static int neededFor(float screenPixels);

  // The smallest texture of `picture` at least `size` across (shrinking never re-rasterises), or null.
  SDL_Texture* hasAtLeast(const std::string& picture, int size) const;
  // The same, of those that hold all that shows of the picture drawn on `on` (see holds).
  SDL_Texture* hasAtLeast(const std::string& picture, int size, const PictureOnTarget* on) const;
  // The texture of `picture` at exactly `size`, or null.
  SDL_Texture* at(const std::string& picture, int size) const;
  // The largest texture of `picture` and its size; -1 and null when it has none.
  std::pair<int, SDL_Texture*> largest(const std::string& picture) const;
  // A texture of `pixels` for `picture` at `size`, in place of any it had there; null when the
  // renderer makes none. What `facts` does not say is found from the pixels.
  SDL_Texture* add(const std::string& picture, int size, SurfaceHandle pixels, PictureFacts facts = {});
  // A texture made elsewhere (read straight from the prepared store), perhaps of only a `part`
  // of its picture.
  SDL_Texture* add(const std::string& picture, int size, TextureHandle texture, PictureFacts facts,
                   std::optional<PicturePart> part = std::nullopt);
  // Frees the textures of every other picture: at a scene change, what the new
  // scene shows too (the controls, the popups) stays.
  void keepOnly(const std::set<std::string>& pictures);

  // The placeholder's texture, made of `pixels` the first time.
  SDL_Texture* placeholder(const std::function<SurfaceHandle()>& pixels);
  // The part of its picture `texture` (one of this cache's) holds; null when it holds all of it.
  const PicturePart* part(const SDL_Texture* texture) const;
  // Whether `texture` holds all that shows of its picture drawn on `on` (none: drawn otherwise
  // than upright): a texture of the whole picture always does.
  bool holds(const SDL_Texture* texture, const PictureOnTarget* on) const;
  // The size of the picture `texture` holds, or a part of; false when SDL knows no such texture.
  bool pictureSize(SDL_Texture* texture, int& width, int& height) const;
  // Whether every pixel of `texture` (one of this cache's) is opaque.
  bool opaque(const SDL_Texture* texture) const { return opaque_.count(texture); }
  // Where `texture` is clear, solid or blended, when the renderer draws faster
  // in patches (the software renderer) and the picture gains by it; else null.
  const PictureCover* cover(const SDL_Texture* texture) const;
  // The picture of `texture` (one of this cache's) mirrored left to right, made once and kept
  // as long as it is; null for a large one or a part. SDL's software renderer mirrors a picture on every
  // frame through its rotating path, scratch surfaces and all; an upright copy of this one is
  // a plain copy, drawn in patches.
  SDL_Texture* mirrored(SDL_Texture* texture);
  // `texture` (one of this cache's) as ARGB8888. An opaque picture is kept in the software
  // renderer's target format, where a plain copy of it is a memcpy; but SDL fades, turns and
  // draws triangles of a picture without alpha by other arithmetic than of one with alpha, so
  // those draw from a copy with alpha, made the first time and kept as long as the picture is.
  SDL_Texture* withAlpha(SDL_Texture* texture);
  // Textures made so far (not counting copies with alpha, which never stand where a freed one stood).
  std::size_t made() const { return made_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The format an opaque picture's texture is kept in (solidFormatOf the renderer).
  Uint32 solidFormat() const { return solidFormat_; }
  // Whether the renderer blends on the CPU, where drawing in patches pays.
  bool inPatches() const { return inPatches_; }

 private:
  SDL_Texture* put(const std::string& picture, int size, TextureHandle texture, PictureFacts facts,
                   std::optional<PicturePart> part = std::nullopt);
  SDL_Texture* remember(SDL_Texture* texture, PictureFacts facts);
  // Before a texture goes: what is known of it, and its mirror.
  void forget(const SDL_Texture* texture);
  SurfaceHandle pixelsOf(SDL_Texture* texture);
  // A texture of `argb`'s pixels: in the target's format when opaque (see withAlpha), else
  // ARGB8888. An opaque picture's pixels are converted in place.
  TextureHandle textureOf(SDL_Surface& argb, bool opaque) const;

  SDL_Renderer* renderer_;
  Uint32 solidFormat_;
  bool inPatches_ = false;
  // Per picture, its textures by their longer side in pixels (0 for bitmaps, which have one size).
  std::map<std::string, std::map<int, TextureHandle>> textures_;
  std::unordered_set<const SDL_Texture*> opaque_;
  std::unordered_map<const SDL_Texture*, PictureCover> covers_;
  std::unordered_map<const SDL_Texture*, PicturePart> parts_;
  std::unordered_map<const SDL_Texture*, TextureHandle> mirrors_;    // by the texture mirrored
  std::unordered_map<const SDL_Texture*, TextureHandle> withAlpha_;  // by the opaque texture
  // Larger pictures are mirrored by SDL as they are drawn: a mirror of a background would be
  // made on a frame of play.
  static constexpr int kMostMirroredPixels = 512 * 512;
  TextureHandle placeholder_;
  std::size_t made_ = 0;
};

}  // namespace farm
