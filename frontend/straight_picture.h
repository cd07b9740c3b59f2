#pragma once
#include <cstddef>
#include <vector>

#include <SDL.h>

#include "frontend/pixel_rows.h"

namespace farm {

// Part of a picture put straight into the target's pixels: `to` on the target, and for a picture
// drawn scaled, `from` in the picture (at its own size, `from` is where `to` lands on it).
struct StraightPiece {
  PixelOp op;
  SDL_Rect to;
  SDL_Rect from{0, 0, 0, 0};
};

// Where a picture's pixels are, and where its top-left pixel lands on the target.
struct PlacedPixels {
  const Uint32* pixels;
  std::ptrdiff_t pitch;  // in pixels
  int x, y;
};

struct TargetPixels {
  Uint32* pixels;
  std::ptrdiff_t pitch;  // in pixels
};

// Puts a picture's pieces (which do not overlap) into the target, but not where `covers` lie
// (later solid pieces that will be put over them). Row by row across all its pieces, left to
// right: the picture and the target are read in the order they lie in memory.
void putPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces,
                const std::vector<SDL_Rect>& covers, const TargetPixels& target);

// Puts the pieces of a picture drawn scaled, each whole: those of its own size as putPicture
// does, the others as SDL scales them.
void putScaledPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces,
                      const TargetPixels& target);

// Asks for the first rows of the picture's pieces and the target under them ahead: seldom still
// in the cache a frame later, they then come for all the pictures of an area at once.
void fetchPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces, const TargetPixels& target);

}  // namespace farm
