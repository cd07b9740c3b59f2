#pragma once
#include <cstddef>

#include <SDL.h>

namespace farm {

// How a picture's pixels land on an xRGB8888 target, each the arithmetic of the blitter SDL's
// software renderer picks for it on x86, byte for byte (the target's unused byte included):
enum class PixelOp {
  Copy,       // xRGB8888 onto xRGB8888: the bytes as they are (SDL_BlitCopy)
  DropAlpha,  // ARGB8888 unblended: the alpha byte cleared (Blit4to4MaskAlpha)
  Blend,      // ARGB8888 blended by its alpha (BlitRGBtoRGBPixelAlphaMMX)
};

// A `width` x `height` block of 32-bit pixels from `source` onto `target`; pitches in pixels.
void putPixels(PixelOp op, const Uint32* source, std::ptrdiff_t sourcePitch, Uint32* target, std::ptrdiff_t targetPitch,
               int width, int height);

// A block's rows lie a page or more apart: the processor fetches each one only once it is read,
// and the frame would wait on every row in turn. Asked for this many rows ahead, they come meanwhile.
inline constexpr int kRowsFetchedAhead = 6;

// A `sourceWidth` x `sourceHeight` block drawn `targetWidth` x `targetHeight`, each target pixel
// the source pixel SDL's scaled blitters take (16.16 steps from half a step in). Their arithmetic
// is not the one above: DropAlpha as SDL_Blit_ARGB8888_RGB888_Scale, Blend as
// SDL_Blit_ARGB8888_RGB888_Blend_Scale (its colour times alpha / 255, the unused byte cleared).
// Copy is not drawn so by SDL (it stretches those otherwise) and puts nothing.
void putScaledPixels(PixelOp op, const Uint32* source, std::ptrdiff_t sourcePitch, int sourceWidth, int sourceHeight,
                     Uint32* target, std::ptrdiff_t targetPitch, int targetWidth, int targetHeight);

// One row of such a block.
void putRow(PixelOp op, const Uint32* source, Uint32* target, int width);

// Asks for `width` pixels from `row` on ahead of their use, to be read or (`forWriting`) written.
void fetchRow(const Uint32* row, int width, bool forWriting);

// Whether putPixels gives SDL's bytes here: where SDL blends with its MMX blender (elsewhere it
// takes a C blender that rounds otherwise).
bool putPixelsMatchesSdl();

// How a texture of a picture is made on `renderer`: streaming on the software renderer where
// putPixels matches SDL, as that makes its pixels readable in place (SDL_LockTexture hands out
// the surface SDL blits from); elsewhere static, as a streaming texture on the GPU keeps a
// second copy.
SDL_TextureAccess pictureAccessOn(SDL_Renderer* renderer);

}  // namespace farm
