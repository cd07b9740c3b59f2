#pragma once
#include <filesystem>
#include <string>

#include "frontend/sdl_handles.h"

namespace farm {

// Whether a picture is an SVG, made at any size, rather than a bitmap of one size.
bool isScalable(const std::string& picture);

// A picture's pixels: an SVG rasterised to fit `bucket` pixels square, a PNG as it is;
// null with `error` set when the file is missing, broken, not a regular file inside the
// assets folder, or would cost more to decode than the bounds of data_limits.h.
SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int bucket,
                               std::string& error);
// The same into a box of `width` x `height` (0 for a side set by an SVG's own aspect).
SurfaceHandle rasterisePicture(const std::filesystem::path& assetsDir, const std::string& picture, int width,
                               int height, std::string& error);

// Magenta and black squares: the placeholder when even the placeholder picture is gone.
SurfaceHandle checkerSurface();

}  // namespace farm
