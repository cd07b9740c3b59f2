#pragma once
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <SDL.h>

#include "engine/core/game.h"
#include "frontend/picture_cover.h"
#include "frontend/picture_store.h"
#include "frontend/picture_workers.h"
#include "frontend/sdl_handles.h"

namespace farm {

// The pictures of one scene as textures of one renderer. SVGs are rasterised
// at the size they appear on screen, rounded up to a power of two so a scale
// animation re-rasterises a handful of times, not every frame; above 1024 px,
// where a doubling would cost a large fraction of a second, to the next 256 px.
// A picture that cannot be loaded shows the placeholder and is reported once.
//
// Given a store of pictures prepared ahead (the window build), a picture comes
// from it at the size it is drawn, and no frame waits for a rasteriser: a
// picture drawn larger than any texture it has (a growing animal) shows its
// largest one stretched while the right size is rasterised on a worker thread,
// and a scene's pictures are read by worker threads as soon as it loads.
class TextureCache {
 public:
  static constexpr int kMinBucket = 16;
  static constexpr int kMaxBucket = 4096;
  static constexpr unsigned kFineFrom = 1024;
  static constexpr unsigned kFineStep = 256;
  static constexpr float kRoundingSlack = 0.5f;
  // Stretching a texture by up to this much is not worth a new raster.
  static constexpr float kStretchForgiven = 1.25f;
  static constexpr const char* kPlaceholder = "images/placeholder.svg";
  // A prepared picture more than this many times the size drawn is not read: a store that
  // keeps only huge ones (it is outside input, `--pictures DIR`) would fill memory with
  // them. The picture is rasterised at its own size instead.
  static constexpr int kMostKeptOver = 4;

  TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log = {},
               const PictureStore* prepared = nullptr);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture for `picture` (a path under the assets folder) drawn about
  // `screenPixels` across on its longer side; null only if the renderer makes no textures.
  SDL_Texture* get(const std::string& picture, float screenPixels);
  // Frees the textures of every other picture: at a scene change, what the new
  // scene shows too (the controls, the popups) stays.
  void keepOnly(const std::set<std::string>& pictures);

  bool placeholderDrawn() const { return placeholderDrawn_; }
  void resetPlaceholderFlag() { placeholderDrawn_ = false; }
  static int bucketFor(float screenPixels);
  // The pixels a texture needs on its longer side to be drawn `screenPixels` across.
  static int neededFor(float screenPixels);
  // Whether every pixel of `texture` (one of this cache's) is opaque.
  bool opaque(const SDL_Texture* texture) const { return opaque_.count(texture); }
  // Where `texture` is clear, solid or blended, when the renderer draws faster
  // in patches (the software renderer) and the picture gains by it; else null.
  const PictureCover* cover(const SDL_Texture* texture) const;
  // With a prepared store: asks a worker thread for the picture's pixels, so the
  // first drawing that needs it finds them made; false when the store lacks it.
  bool prefetch(const std::string& picture, float screenPixels);
  // Turns the pixels the workers have made into textures until `seconds` are spent;
  // true when nothing is left to wait for.
  bool collectReady(double seconds);
  // Whether `picture` can be drawn `screenPixels` across without waiting for a worker;
  // makes its texture from pixels already read if the performance counter is short of
  // `deadline`. Never waits.
  bool readyFor(const std::string& picture, float screenPixels, Uint64 deadline);
  // The picture of `texture` (one of this cache's) mirrored left to right, made once and kept
  // as long as it is; null for a large one. SDL's software renderer mirrors a picture on every
  // frame through its rotating path, scratch surfaces and all; an upright copy of this one is
  // a plain copy, drawn in patches.
  SDL_Texture* mirrored(SDL_Texture* texture);
  // Textures made so far.
  std::size_t made() const { return made_; }
  // Pictures whose pixels are being made off the frame, or wait their turn.
  std::size_t pending() const { return pending_.size() + waiting_.size(); }
  // Waits for all of them and makes their textures (tests).
  void finishPending();

 private:
  SDL_Texture* find(const std::string& picture, int needed);
  SDL_Texture* stretched(const std::string& picture, int needed, float screenPixels);
  SDL_Texture* fromStore(const std::string& picture, int size);
  static bool overKept(int kept, int needed);
  int keptFor(const std::string& picture, int needed) const;  // the prepared size to read, or -1
  void dropPending();
  void pump();
  void submit(const std::string& picture, int size);  // to a worker, now
  SDL_Texture* placeholder();
  // What drawing needs to know of a picture's pixels; workers find it off the main thread.
  struct PictureFacts {
    std::optional<bool> opaque;  // known when a prepared picture says, else found from the pixels
    std::optional<PictureCover> cover;
  };
  static void learn(const SDL_Surface& pixels, bool wantCover, PictureFacts& facts);
  SDL_Texture* store(const std::string& picture, int size, SurfaceHandle surface, PictureFacts facts = {});
  SDL_Texture* remember(SDL_Texture* texture, bool opaque, std::optional<PictureCover> cover);
  // Before a texture goes: what is known of it, and its mirror.
  void forget(const SDL_Texture* texture);
  // Where `slot` is about to take a new texture: the one it held goes.
  void replacing(const TextureHandle& slot);
  SurfaceHandle pixelsOf(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  std::filesystem::path assetsDir_;
  LogSink log_;
  const PictureStore* prepared_;
  // Per picture, its textures by their longer side in pixels (0 for bitmaps, which have one size).
  std::map<std::string, std::map<int, TextureHandle>> textures_;
  std::unique_ptr<PictureWorkers> workers_;  // only with a prepared store
  struct Pending {
    int size;
    std::future<SurfaceHandle> pixels;
    std::shared_ptr<PictureFacts> facts;  // written by the worker before its pixels are ready
  };
  std::map<std::string, Pending> pending_;  // at most one job per picture at a time
  std::deque<std::pair<std::string, int>> waiting_;  // asked for ahead, in drawing order
  static constexpr std::size_t kInFlight = 4;
  std::unordered_set<const SDL_Texture*> opaque_;
  std::unordered_map<const SDL_Texture*, PictureCover> covers_;
  std::unordered_map<const SDL_Texture*, TextureHandle> mirrors_;  // by the texture mirrored
  // Larger pictures are mirrored by SDL as they are drawn: a mirror of a background would be
  // made on a frame of play.
  static constexpr int kMostMirroredPixels = 512 * 512;
  bool inPatches_ = false;  // the renderer blends on the CPU
  std::set<std::string> failed_;    // this scene: use the placeholder without retrying
  std::set<std::string> reported_;  // whole run: one log line per picture
  TextureHandle placeholder_;
  bool placeholderDrawn_ = false;
  std::size_t made_ = 0;
};

// A picture's pixels: an SVG rasterised to fit `bucket` pixels square, a PNG as it is;
// null with `error` set when the file is missing, broken, not a regular file inside the
// assets folder, or would cost more to decode than the bounds of data_limits.h.
SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int bucket,
                               std::string& error);
// The same into a box of `width` x `height` (0 for a side set by an SVG's own aspect).
SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int width, int height,
                               std::string& error);

}  // namespace farm
