#pragma once
#include <cstddef>

#include <SDL.h>

namespace farm {

// The pixel format an opaque picture is kept in on `renderer`: the window's own where SDL's
// software renderer copies it there byte for byte (a plain copy is then a memcpy instead of a
// loop that drops the alpha or swaps the colours of every pixel), else ARGB8888.
Uint32 solidFormatOf(SDL_Renderer* renderer);

// The same for a target whose pixels are `target`. Two qualify: xRGB8888 (an X11 window, the
// offscreen driver's) and xBGR8888 (the browser's canvas). For both, SDL's scaled, tinted and
// faded copies from either format were checked to leave the same bytes.
Uint32 solidFormatFor(Uint32 target);

// Opaque ARGB8888 pixels as `format` (a format solidFormatFor gives), in place: the bytes SDL's
// own conversion leaves, the unused byte zero. ARGB8888 itself stays as it is.
void makeSolid(Uint32 format, Uint32* pixels, std::size_t count);

}  // namespace farm
