#pragma once
#include <SDL.h>

namespace farm {

// The pixel format an opaque picture is kept in on `renderer`: the window's own where SDL's
// software renderer copies it there byte for byte (a plain copy is then a memcpy instead of a
// loop that drops the alpha of every pixel), else ARGB8888. Only a window whose pixels are
// xRGB8888 qualifies: there SDL's scaled and tinted copies from either format were checked to
// give the same bytes, with the unused byte zero as SDL's own conversion leaves it.
Uint32 solidFormatOf(SDL_Renderer* renderer);

// `argb` (ARGB8888, every pixel opaque) as a surface of `format`, converted by SDL's own copy:
// the bytes a copy onto a target of that format would leave there. Null if SDL fails.
SDL_Surface* solidPixels(const SDL_Surface& argb, Uint32 format);

}  // namespace farm
