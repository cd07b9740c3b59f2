/*
 * Puts rows of 32-bit pixels into a target in memory, reproducing the arithmetic SDL's software
 * renderer would use. Unscaled blocks and single rows pick one of three row routines through a
 * table indexed by PixelOp, and the blending one has an SSE2 form that must agree with its scalar
 * form to the bit. Scaled blocks take a separate path with different rounding. The last two
 * functions decide whether this arithmetic stands in for SDL's here, and so which texture access
 * to ask for.
 */
#include "frontend/pixel_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace farm {

namespace {

constexpr Uint32 kAlphaMask = 0xff000000u;

// Each channel, the unused byte too: (source * a) >> 8 plus (target * (255 - a)) >> 8, where the
// unused byte's source factor is 255. Clear pixels leave the target, solid ones replace it whole.
Uint32 blendPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const Uint32 sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
    const Uint32 sourceFactor = shift == 24 ? 255 : a;
    // Each product is shifted before the sum, so rounding down happens twice: source 200 at alpha
    // 128 over 100 gives 100 + 49 = 149. The sum stays below 256, so no channel carries into the
    // next.
    out |= (((sc * sourceFactor) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit channels, blended as blendPixel's middle case.
__m128i blendWide(__m128i s, __m128i d) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  // Alpha is at most 255, so OR with 0xff makes the factor exactly 255 in the top channel and
  // leaves the colour channels at alpha.
  const __m128i sourceFactor = _mm_or_si128(alpha, _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0));
  // For values up to 255, XOR with 0xff equals 255 - alpha.
  const __m128i targetFactor = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sourceFactor), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(d, targetFactor), 8));
}

void blendRow(const Uint32* source, Uint32* target, int width) {
  const __m128i zero = _mm_setzero_si128(), solid = _mm_set1_epi32(255);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i isClear = _mm_cmpeq_epi32(alpha, zero), isSolid = _mm_cmpeq_epi32(alpha, solid);
    // Four clear pixels leave the target neither read nor written.
    if (_mm_movemask_epi8(isClear) == 0xffff) continue;
    __m128i* at = reinterpret_cast<__m128i*>(target + x);
    if (_mm_movemask_epi8(isSolid) == 0xffff) {
      _mm_storeu_si128(at, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    const __m128i low = blendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = blendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(low, high);
    // The formula alone would turn a solid 255 into 254, and a target of 100 under a clear pixel
    // into 99, so those lanes are taken unblended from source and target.
    out = _mm_or_si128(_mm_and_si128(isSolid, s), _mm_andnot_si128(isSolid, out));
    out = _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, out));
    _mm_storeu_si128(at, out);
  }
  // The last one to three pixels, when the width is no multiple of four.
  for (; x < width; ++x) target[x] = blendPixel(source[x], target[x]);
}
#else
void blendRow(const Uint32* source, Uint32* target, int width) {
  for (int x = 0; x < width; ++x) target[x] = blendPixel(source[x], target[x]);
}
#endif

void dropAlphaRow(const Uint32* source, Uint32* target, int width) {
  for (int x = 0; x < width; ++x) target[x] = source[x] & ~kAlphaMask;
}

// The width must not be negative, as the cast would make it huge; putPixels and putRow both check
// before calling.
void copyRow(const Uint32* source, Uint32* target, int width) {
  std::memcpy(target, source, std::size_t(width) * sizeof(Uint32));
}

constexpr int kRowsAhead = kRowsFetchedAhead;

// SDL's generic scaled blender, channel by channel; it writes no unused byte.
Uint32 blendScaledPixel(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  // Unlike blendPixel, even a clear source pixel changes the target here: its top byte is zeroed.
  if (a == 0) return d & 0x00ffffffu;
  if (a == 255) return s & 0x00ffffffu;
  Uint32 out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Uint32 sc = ((s >> shift) & 0xff) * a / 255, dc = (d >> shift) & 0xff;
    out |= (sc + (255 - a) * dc / 255) << shift;
  }
  return out;
}

using Row = void (*)(const Uint32*, Uint32*, int);
// The order must follow the enum's values, since the callers index with the cast op.
constexpr Row kRows[] = {copyRow, dropAlphaRow, blendRow};  // by PixelOp

}  // namespace

void putPixels(PixelOp op, const Uint32* source, std::ptrdiff_t sourcePitch, Uint32* target, std::ptrdiff_t targetPitch,
               int width, int height) {
  if (width <= 0 || height <= 0) return;
  const Row row = kRows[static_cast<int>(op)];
  for (int y = 0; y < height; ++y) {
    // With 10 rows, rows 6 to 9 are asked for while 0 to 3 are put; the first six are not asked
    // for here.
    if (y + kRowsAhead < height) {
      fetchRow(source + (y + kRowsAhead) * sourcePitch, width, false);
      fetchRow(target + (y + kRowsAhead) * targetPitch, width, true);
    }
    row(source + y * sourcePitch, target + y * targetPitch, width);
  }
}

void putScaledPixels(PixelOp op, const Uint32* source, std::ptrdiff_t sourcePitch, int sourceWidth, int sourceHeight,
                     Uint32* target, std::ptrdiff_t targetPitch, int targetWidth, int targetHeight) {
  if (op == PixelOp::Copy || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
  // 16.16 fixed point, so a source side must stay below 65536 to survive the shift.
  const Uint32 stepY = (Uint32(sourceHeight) << 16) / Uint32(targetHeight);
  const Uint32 stepX = (Uint32(sourceWidth) << 16) / Uint32(targetWidth);
  Uint32 atY = stepY / 2;
  for (int y = 0; y < targetHeight; ++y, atY += stepY) {
    const Uint32* from = source + std::ptrdiff_t(atY >> 16) * sourcePitch;
    Uint32* to = target + std::ptrdiff_t(y) * targetPitch;
    // Half a step in samples near each target pixel's middle: 4 pixels drawn 2 wide take source 1
    // and 3, 2 drawn 4 wide take 0, 0, 1, 1. The index stays below the source width because the
    // step is rounded down.
    Uint32 atX = stepX / 2;
    if (op == PixelOp::Blend)
      for (int x = 0; x < targetWidth; ++x, atX += stepX) to[x] = blendScaledPixel(from[atX >> 16], to[x]);
    else
      for (int x = 0; x < targetWidth; ++x, atX += stepX) to[x] = from[atX >> 16] & 0x00ffffffu;
  }
}

void putRow(PixelOp op, const Uint32* source, Uint32* target, int width) {
  if (width > 0) kRows[static_cast<int>(op)](source, target, width);
}

void fetchRow(const Uint32* row, int width, bool forWriting) {
  constexpr int kPixelsPerLine = 16;
  if (width <= 0) return;
  for (int x = 0; x < width; x += kPixelsPerLine)
    forWriting ? __builtin_prefetch(row + x, 1, 3) : __builtin_prefetch(row + x, 0, 3);
  // A row may start inside a cache line: 32 pixels starting 32 bytes in touch three lines, and the
  // loop's two steps reach only the first two.
  forWriting ? __builtin_prefetch(row + width - 1, 1, 3) : __builtin_prefetch(row + width - 1, 0, 3);
}

bool putPixelsMatchesSdl() {
#if defined(__x86_64__) || defined(__i386__)
  return SDL_HasMMX() == SDL_TRUE;
#else
  return false;
#endif
}

SDL_TextureAccess pictureAccessOn(SDL_Renderer* renderer) {
  // A null renderer or a failed query counts as not software and gives static access.
  SDL_RendererInfo info{};
  const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return software && putPixelsMatchesSdl() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

}  // namespace farm
