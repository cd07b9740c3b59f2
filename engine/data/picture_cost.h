#pragma once
// What decoding a picture will cost, told before a decoder sees it: a PNG's pixels from
// its header, an SVG's raster and the rasteriser's work from its document. SDL_image
// takes whatever it is given: a small PNG can claim gigabytes of pixels, and a short
// SVG minutes of rasterising, so a picture over the bounds in data_limits.h is refused
// (and shown as the placeholder) instead.
#include <cstddef>
#include <string>
#include <string_view>

namespace farm::data {

// Empty when `bytes` start as a PNG whose header claims at most kMaxPicturePixels;
// else why not.
std::string pngProblem(std::string_view bytes);

struct SvgCost {
  int width = 0;  // of the raster SDL_image makes for the box it is given
  int height = 0;
  std::size_t shapes = 0;       // drawn elements
  std::size_t pathNumbers = 0;  // coordinates in paths and point lists
  double fill = 0;              // pixels filled: every shape's box, stroke included, over the raster
  // The rasteriser keeps each row's edges of a shape in order: at worst every point of a
  // path against every other on each row of the raster.
  double crossings = 0;
};

// The cost of rasterising `svg` into a box of `width` x `height` pixels, as
// IMG_LoadSizedSVG_RW is given it (0 for a side set by the picture's own aspect).
SvgCost svgCost(std::string_view svg, int width, int height);
// Empty when that cost is within the bounds; else why not, for a fault line.
std::string svgProblem(std::string_view svg, int width, int height);

}  // namespace farm::data
