#pragma once
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/core/game.h"
#include "frontend/picture_source.h"
#include "frontend/texture_cache.h"

namespace farm {

// The renderer's pictures: a texture for a picture drawn so many pixels across, now. It comes
// from the texture cache, else from the source's pixels: read ahead by the workers, read from
// the prepared store, or rasterised. A picture that cannot be loaded shows the placeholder and
// is reported once.
//
// Given a store of pictures prepared ahead (the window build), no frame waits for a
// rasteriser: a picture drawn larger than any texture it has (a growing animal) shows its
// largest one stretched while the right size is rasterised on a worker thread, and a scene's
// pictures are read by worker threads as soon as it loads.
class PictureSupply {
 public:
  PictureSupply(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log = {},
                const PictureStore* prepared = nullptr);

  // The texture for `picture` (a path under the assets folder) drawn about
  // `screenPixels` across on its longer side; null only if the renderer makes no textures.
  // Drawn upright on `on`, a large picture may be read only as far as it shows there (see
  // TextureCache::part); once more of it shows, the part is read again, larger or whole,
  // before it is drawn.
  SDL_Texture* get(const std::string& picture, float screenPixels, const PictureOnTarget* on = nullptr);
  // A scene change: the textures of every other picture go, and what was asked for ahead.
  void keepOnly(const std::set<std::string>& pictures);
  // With a prepared store: asks a worker thread for the picture's pixels, so the
  // first drawing that needs it finds them made; false when the store lacks it.
  bool prefetch(const std::string& picture, float screenPixels);
  // With a prepared store: `picture`, drawn on every frame from a texture of another size than
  // `screenPixels` across, is read or rasterised at that very size on a worker, the other shown
  // meanwhile. Asked once per size and scene, and only while the workers have nothing else to
  // do: the scene's own pictures come first.
  void ownSize(const std::string& picture, float screenPixels);
  // Turns the pixels the workers have made into textures until `seconds` are spent;
  // true when nothing is left to wait for.
  bool collectReady(double seconds);
  // The prepared size `picture` drawn `screenPixels` across on `on` would be read at now, on this
  // thread: none when a texture of it will do, the workers have it in hand, or it is not kept.
  std::optional<int> readHereAt(const std::string& picture, float screenPixels, const PictureOnTarget& on) const;
  // The picture at that size put straight into `target` instead, with no texture made (see
  // PictureStore::putInto); false when it cannot be, perhaps with rows put.
  bool putInto(SDL_Surface& target, const std::string& picture, int size, const PictureOnTarget& on) const {
    return !failed_.count(picture) && source_.putInto(target, picture, size, on);
  }
  // Whether `picture` can be drawn `screenPixels` across without waiting for a worker;
  // makes its texture from pixels already read if the performance counter is short of
  // `deadline`. Never waits.
  bool readyFor(const std::string& picture, float screenPixels, Uint64 deadline);
  // Waits for every picture being made and makes its texture (tests).
  void finishPending();

  // Pictures whose pixels are being made off the frame, or wait their turn.
  std::size_t pending() const { return source_.pending(); }
  // Textures made so far.
  std::size_t made() const { return textures_.made(); }
  bool placeholderDrawn() const { return placeholderDrawn_; }
  void resetPlaceholderFlag() { placeholderDrawn_ = false; }
  TextureCache& cache() { return textures_; }
  const TextureCache& cache() const { return textures_; }

 private:
  SDL_Texture* find(const std::string& picture, int needed, const PictureOnTarget* on);
  SDL_Texture* stretched(const std::string& picture, int needed, float screenPixels, const PictureOnTarget* on);
  SDL_Texture* fromStore(const std::string& picture, int size, const PictureOnTarget* on = nullptr);
  SDL_Texture* add(PictureResult result);
  SDL_Texture* failed(const std::string& picture, const std::string& error);
  SDL_Texture* placeholder();

  TextureCache textures_;
  PictureSource source_;
  const PictureSource::Made made_;  // what the source need not make again
  LogSink log_;
  std::set<std::string> failed_;                    // this scene: use the placeholder without retrying
  std::set<std::pair<std::string, int>> ownSizes_;  // this scene: asked for at their own size
  std::set<std::string> reported_;                  // whole run: one log line per picture
  bool placeholderDrawn_ = false;
};

}  // namespace farm
