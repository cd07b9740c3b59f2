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
    out |= (((sc * sourceFactor) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit channels, blended as blendPixel's middle case.
__m128i blendWide(__m128i s, __m128i d) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i sourceFactor = _mm_or_si128(alpha, _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0));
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
    out = _mm_or_si128(_mm_and_si128(isSolid, s), _mm_andnot_si128(isSolid, out));
    out = _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, out));
    _mm_storeu_si128(at, out);
  }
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

void copyRow(const Uint32* source, Uint32* target, int width) {
  std::memcpy(target, source, std::size_t(width) * sizeof(Uint32));
}

// A picture's rows lie a page or more apart and a patch's rows are a cache line or two wide: the
// processor fetches each one only once it is read, and the frame waits on every row in turn.
// Asked for some rows ahead, they come while the rows before are drawn.
constexpr int kRowsAhead = 6;
constexpr int kPixelsPerLine = 16;

void fetchAhead(const Uint32* row, int width) {
#if defined(__SSE2__)
  for (int x = 0; x < width; x += kPixelsPerLine) _mm_prefetch(reinterpret_cast<const char*>(row + x), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(row + width - 1), _MM_HINT_T0);
#else
  (void)row;
  (void)width;
#endif
}

}  // namespace

void putPixels(PixelOp op, const Uint32* source, std::ptrdiff_t sourcePitch, Uint32* target,
               std::ptrdiff_t targetPitch, int width, int height) {
  if (width <= 0 || height <= 0) return;
  using Row = void (*)(const Uint32*, Uint32*, int);
  constexpr Row kRows[] = {copyRow, dropAlphaRow, blendRow};  // by PixelOp
  const Row row = kRows[static_cast<int>(op)];
  for (int y = 0; y < height; ++y) {
    if (y + kRowsAhead < height) fetchAhead(source + (y + kRowsAhead) * sourcePitch, width);
    row(source + y * sourcePitch, target + y * targetPitch, width);
  }
}

bool putPixelsMatchesSdl() {
#if defined(__x86_64__) || defined(__i386__)
  return SDL_HasMMX() == SDL_TRUE;
#else
  return false;
#endif
}

SDL_TextureAccess pictureAccessOn(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

}  // namespace farm
