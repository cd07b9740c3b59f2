/*
 * Turns picture files into SDL surfaces: an SVG is rasterised to the asked size, anything else is
 * decoded as a PNG at its own size. The bytes are read under a limit and checked before decoding,
 * and a failure on the way gives null with the reason in the error text. The checker pattern needs
 * no file.
 */
#include "frontend/picture_raster.h"

#include <SDL_image.h>

#include "engine/data/data_limits.h"
#include "engine/data/picture_cost.h"
#include "engine/data/safe_file.h"

namespace farm {

bool isScalable(const std::string& picture) {
  const auto ext = std::filesystem::path(picture).extension().string();
  return ext == ".svg" || ext == ".SVG";
}

SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int bucket,
                               std::string& error) {
  return rasterisePicture(assetsDir, picture, bucket, bucket, error);
}

SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int width,
                               int height, std::string& error) {
  // Read whole and judged before SDL_image sees it: it would read a pipe without end, and
  // decode whatever a header claims.
  const bool svg = isScalable(picture);
  const std::size_t limit = svg ? data::kMaxSvgFileBytes : data::kMaxPictureFileBytes;
  std::string bytes;
  if (const auto read = data::readInside(assetsDir, picture, bytes, limit); read != data::FileRead::Ok) {
    error = read == data::FileRead::Missing ? "no file " + (assetsDir / picture).string()
                                            : data::fileProblem(read, limit);
    return nullptr;
  }
  if (bytes.empty())
    error = "is an empty file";
  else
    error = svg ? data::svgProblem(bytes, width, height) : data::pngProblem(bytes);
  if (!error.empty()) return nullptr;
  // The stream reads the string's memory in place, so bytes must outlive the decoding; closing it
  // frees only the stream.
  SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SurfaceHandle surface(!file ? nullptr : svg ? IMG_LoadSizedSVG_RW(file, width, height) : IMG_LoadPNG_RW(file));
  if (file) SDL_RWclose(file);
  if (!surface)
    error = IMG_GetError();
  else if (surface->w < 1 || surface->h < 1)
    error = "the picture is empty";
  // The check before decoding overwrote any text the caller passed in, so an empty error here
  // means that no step failed.
  return error.empty() ? std::move(surface) : nullptr;
}

SurfaceHandle checkerSurface() {
  constexpr int kSize = 64, kSquare = 16;
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Squares whose column and row add up to an even number are magenta: pixel (0, 0) gives 0,
      // while (16, 0) gives 1 and is black.
      const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
      const SDL_Rect px{x, y, 1, 1};
      SDL_FillRect(s.get(), &px,
                   magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255));
    }
  return s;
}

}  // namespace farm
