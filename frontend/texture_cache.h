#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/core/game.h"
#include "frontend/sdl_handles.h"

namespace farm {

// The pictures of one scene as textures of one renderer. SVGs are rasterised
// at the size they appear on screen, rounded up to a power of two so a scale
// animation re-rasterises a handful of times, not every frame; above 1024 px,
// where a doubling would cost a large fraction of a second, to the next 256 px.
// A picture that cannot be loaded shows the placeholder and is reported once.
class TextureCache {
 public:
  static constexpr int kMinBucket = 16;
  static constexpr int kMaxBucket = 4096;
  static constexpr unsigned kFineFrom = 1024;
  static constexpr unsigned kFineStep = 256;
  static constexpr const char* kPlaceholder = "images/placeholder.svg";

  TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsDir, LogSink log = {});

  // The texture for `picture` (a path under the assets folder) drawn about
  // `screenPixels` across on its longer side; null only if the renderer makes no textures.
  SDL_Texture* get(const std::string& picture, float screenPixels);
  // Frees every texture; the next scene loads its own.
  void clear();

  bool placeholderDrawn() const { return placeholderDrawn_; }
  void resetPlaceholderFlag() { placeholderDrawn_ = false; }
  static int bucketFor(float screenPixels);

 private:
  SurfaceHandle loadSurface(const std::string& picture, int bucket, std::string& error) const;
  SDL_Texture* placeholder();
  SDL_Texture* store(const std::string& picture, int bucket, SurfaceHandle surface);

  SDL_Renderer* renderer_;
  std::filesystem::path assetsDir_;
  LogSink log_;
  // Per picture, its textures by bucket (0 for bitmaps, which have one size).
  std::map<std::string, std::map<int, TextureHandle>> textures_;
  std::set<std::string> failed_;    // this scene: use the placeholder without retrying
  std::set<std::string> reported_;  // whole run: one log line per picture
  TextureHandle placeholder_;
  bool placeholderDrawn_ = false;
};

}  // namespace farm
