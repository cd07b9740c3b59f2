#pragma once
#include <cstddef>

#include <SDL.h>

namespace farm {

// The pixel format an opaque picture is kept in on `renderer`: the window's own where SDL's
// software renderer copies it there byte for byte (a plain copy is then a memcpy instead of a
// loop that drops the alpha of every pixel), else ARGB8888. Only a window whose pixels are
// xRGB8888 qualifies: there SDL's scaled and tinted copies from either format were checked to
// give the same bytes, with the unused byte zero as SDL's own conversion leaves it.
Uint32 solidFormatOf(SDL_Renderer* renderer);

// Opaque ARGB8888 pixels as xRGB8888, in place: the bytes SDL's copy onto such a target leaves
// there, the unused byte zero.
void makeSolid(Uint32* pixels, std::size_t count);

}  // namespace farm
