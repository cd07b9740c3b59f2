#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <SDL.h>

#include "frontend/picture_cover.h"
#include "frontend/picture_part.h"
#include "frontend/sdl_handles.h"

namespace farm {

// Pictures rasterised ahead of play (by `farmplay --prepare-pictures`), kept as
// plain RGBA pixels, so a scene's pictures load in milliseconds instead of
// being rasterised from SVG while the child waits. A picture is kept at each
// size it is drawn at (pixels on its longer side), with the hash of the source
// file it was made from: a picture whose source has changed since is ignored.
class PictureStore {
 public:
  static constexpr const char* kIndexFile = "index.txt";

  // Reads the folder's index; a missing or unreadable folder makes an empty store.
  PictureStore(std::filesystem::path folder, std::filesystem::path assetsDir);

  bool empty() const { return sizes_.empty(); }
  // The smallest size kept for `picture` that is at least `size`, or -1.
  int sizeAtLeast(const std::string& picture, int size) const;
  // The largest size kept for `picture`, or -1.
  int largestSize(const std::string& picture) const;
  // The pixels of `picture` at exactly `size`; null if not kept, stale or broken.
  // Safe to call from several threads at once. `opaque`, if given, tells whether
  // every pixel is opaque.
  SurfaceHandle load(const std::string& picture, int size, bool* opaque = nullptr) const;
  // The same straight into a texture of `renderer`, a band of rows at a time, so
  // a large picture never needs a second full copy of its pixels in memory.
  // `opaque` tells whether every pixel is opaque, so it may be drawn without blending, and such
  // a picture's texture is in `solidFormat` (solidFormatOf the renderer); `cover`, if given, is
  // set to where a picture that is not is clear, solid or blended. Given where it is drawn
  // (`on`), an opaque picture drawn at its own size larger than the target is read only as far
  // as it shows, with `part` set to where in the picture the texture lies.
  TextureHandle loadTexture(SDL_Renderer* renderer, Uint32 solidFormat, const std::string& picture, int size,
                            bool& opaque, std::optional<PictureCover>* cover = nullptr,
                            const PictureOnTarget* on = nullptr, std::optional<PicturePart>* part = nullptr) const;

  // An opaque picture drawn upright at its own size on `on` (the target `target` is), put
  // straight into the target's pixels where it lands, with no texture of its own: the bytes a
  // plain copy of its texture leaves on an xRGB8888 or xBGR8888 target (see solid_format.h).
  // False, with nothing put, for a picture not kept, stale, not opaque or drawn scaled, or
  // another target; false too for a file found broken on the way, some rows put.
  bool putInto(SDL_Surface& target, const std::string& picture, int size, const PictureOnTarget& on) const;

  // Writing, for the preparation: the surface is saved and indexed.
  static bool save(const std::filesystem::path& folder, const std::filesystem::path& assetsDir,
                   const std::string& picture, int size, SDL_Surface* surface, std::string& error);
  static bool writeIndex(const std::filesystem::path& folder, const std::map<std::string, std::set<int>>& kept,
                         std::string& error);

  // FNV-1a over the file's bytes; 0 for a file that cannot be read.
  static std::uint64_t sourceHash(const std::filesystem::path& file);
  // The same of `picture` inside the assets folder, kept inside it.
  static std::uint64_t sourceHash(const std::filesystem::path& assetsDir, const std::string& picture);
  // Where a picture's pixels at one size live inside `folder`; empty for a
  // picture path that would leave it.
  static std::filesystem::path fileFor(const std::filesystem::path& folder, const std::string& picture, int size);

 private:
  struct Opened;
  // The picture's file with a header that fits it, read up to its pixels; none when not kept,
  // stale or broken.
  std::unique_ptr<Opened> open(const std::string& picture, int size) const;
  static std::string keyFile(const std::string& picture, int size);

  std::filesystem::path folder_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::set<int>> sizes_;
};

}  // namespace farm
