// Pixels put straight into an xRGB8888 target must be the very bytes SDL's own blit leaves there,
// its unused byte included: random pictures and targets, blitted by SDL and put by putPixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "frontend/pixel_rows.h"
#include "frontend/sdl_handles.h"
#include "pixel_difference.h"

namespace farm {
namespace {

// Compares putPixels and putScaledPixels with SDL's own blits, byte for byte, on surfaces filled
// from seeded generators. For each case a random picture and target are made and the target is
// duplicated; SDL draws into one, the code under test into the other, and firstDifference must
// come back empty. Alphas sets how the picture's top bytes are spread, so that clear and solid
// pixels turn up often enough. A last test checks single blended pixels against values worked out
// by hand, whether or not SDL blends with the same arithmetic.
enum class Alphas { Random, MostlyEdges, Clear, Solid };

struct Case {
  const char* what;
  PixelOp op;
  int width, height;
  int sourceX, targetX;  // where in its row each block starts: every alignment of four pixels
  Alphas alphas = Alphas::Random;
};

const Case kCases[]{
    {"blended, random alphas", PixelOp::Blend, 37, 11, 0, 0},
    {"blended, off four-pixel alignment", PixelOp::Blend, 29, 7, 3, 1},
    {"blended, one pixel wide", PixelOp::Blend, 1, 9, 2, 3},
    {"blended, three wide", PixelOp::Blend, 3, 4, 1, 2},
    {"blended, mostly clear and solid", PixelOp::Blend, 64, 16, 0, 5, Alphas::MostlyEdges},
    {"blended, all clear", PixelOp::Blend, 16, 3, 1, 0, Alphas::Clear},
    {"blended, all solid", PixelOp::Blend, 16, 3, 0, 2, Alphas::Solid},
    {"copied from ARGB", PixelOp::DropAlpha, 33, 5, 1, 2},
    {"copied as it is", PixelOp::Copy, 45, 6, 3, 0, Alphas::Solid},
};

Uint8 alphaOf(Alphas alphas, std::mt19937& random) {
  const unsigned pick = random() % 256;
  switch (alphas) {
    case Alphas::Clear: return 0;
    case Alphas::Solid: return 255;
    // Of 256 picks, 100 give clear, 100 solid and 56 a fresh random alpha, so edge values lie next
    // to middle ones.
    case Alphas::MostlyEdges: return pick < 100 ? 0 : pick < 200 ? 255 : Uint8(random() % 256);
    case Alphas::Random: break;
  }
  // 20 picks in 256 are forced clear and 20 solid; plain random bytes would give each only about
  // once in 256 pixels.
  return pick < 20 ? 0 : pick < 40 ? 255 : Uint8(random() % 256);
}

SurfaceHandle randomSurface(int w, int h, Uint32 format, Alphas alphas, std::mt19937& random) {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  // A surface that could not be created skips the fill and goes back null, for the caller to
  // assert on.
  for (int y = 0; s && y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // The top byte is filled whatever the format, so an xRGB surface gets values in its unused
    // byte too.
    for (int x = 0; x < w; ++x) row[x] = (random() & 0x00ffffffu) | (Uint32(alphaOf(alphas, random)) << 24);
  }
  return s;
}

Uint32* pixelAt(SDL_Surface& s, int x, int y) {
  // pitch counts bytes, so the row is found before the cast, and x is then added in whole pixels.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch) + x;
}

TEST(PixelRows, PutTheBytesSdlsBlitLeaves) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  if (!putPixelsMatchesSdl()) GTEST_SKIP() << "SDL blends with other arithmetic here; nothing is put straight";
  std::mt19937 random(20261226);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 20; ++round) {
      // Copy takes a picture in the target's own format; the other two operations start from ARGB.
      const Uint32 format = c.op == PixelOp::Copy ? Uint32(SDL_PIXELFORMAT_RGB888) : Uint32(SDL_PIXELFORMAT_ARGB8888);
      SurfaceHandle picture = randomSurface(c.width + c.sourceX + 2, c.height + 2, format, c.alphas, random);
      // The target's unused byte is anything a blend left there, so it is random too.
      SurfaceHandle bySdl = randomSurface(c.width + c.targetX + 3, c.height + 4, SDL_PIXELFORMAT_RGB888, Alphas::Random,
                                          random);
      ASSERT_TRUE(picture && bySdl);
      // Both targets start from the same random bytes, so a difference can only come from the two
      // ways of drawing.
      SurfaceHandle put(SDL_DuplicateSurface(bySdl.get()));
      ASSERT_TRUE(put);
      // SDL gives a surface with alpha the blend mode by default; without NONE the DropAlpha case
      // would be blended.
      SDL_SetSurfaceBlendMode(picture.get(), c.op == PixelOp::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect from{c.sourceX, 1, c.width, c.height}, to{c.targetX, 2, c.width, c.height};
      ASSERT_EQ(SDL_BlitSurface(picture.get(), &from, bySdl.get(), &to), 0) << SDL_GetError();
      putPixels(c.op, pixelAt(*picture, c.sourceX, 1), picture->pitch / 4, pixelAt(*put, c.targetX, 2), put->pitch / 4,
                c.width, c.height);
      // The whole surface is compared, margins included: in the first case a 37 by 11 block sits
      // in a 40 by 15 target, so a write past the block shows up as well.
      ASSERT_EQ(testing::firstDifference(*put, *bySdl), "") << "round " << round;
    }
  }
}

struct ScaledCase {
  const char* what;
  PixelOp op;
  int fromW, fromH, toW, toH;
};

const ScaledCase kScaledCases[]{
    {"squeezed across, blended", PixelOp::Blend, 40, 30, 13, 30},
    {"stretched both ways, blended", PixelOp::Blend, 17, 11, 41, 29},
    {"shrunk, copied", PixelOp::DropAlpha, 48, 32, 31, 21},
    {"one column, copied", PixelOp::DropAlpha, 16, 16, 1, 16},
    {"a hair narrower, blended", PixelOp::Blend, 150, 20, 149, 20},
};

TEST(PixelRows, PutScaledTheBytesSdlsScaledBlitLeaves) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::mt19937 random(1226);
  for (const ScaledCase& c : kScaledCases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 10; ++round) {
      SurfaceHandle picture = randomSurface(c.fromW + 3, c.fromH + 2, SDL_PIXELFORMAT_ARGB8888, Alphas::Random, random);
      SurfaceHandle bySdl = randomSurface(c.toW + 4, c.toH + 3, SDL_PIXELFORMAT_RGB888, Alphas::Random, random);
      ASSERT_TRUE(picture && bySdl);
      SurfaceHandle put(SDL_DuplicateSurface(bySdl.get()));
      ASSERT_TRUE(put);
      SDL_SetSurfaceBlendMode(picture.get(), c.op == PixelOp::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect from{2, 1, c.fromW, c.fromH}, to{3, 1, c.toW, c.toH};
      ASSERT_EQ(SDL_BlitScaled(picture.get(), &from, bySdl.get(), &to), 0) << SDL_GetError();
      putScaledPixels(c.op, pixelAt(*picture, 2, 1), picture->pitch / 4, c.fromW, c.fromH, pixelAt(*put, 3, 1),
                      put->pitch / 4, c.toW, c.toH);
      ASSERT_EQ(testing::firstDifference(*put, *bySdl), "") << "round " << round;
    }
  }
}

TEST(PixelRows, BlendTheMiddleAlphasAsWrittenOut) {
  // Each channel (s * a >> 8) + (d * (255 - a) >> 8); the unused byte's source factor is 255.
  struct Pixel {
    Uint32 source, target, expected;
  };
  // Alpha 0 and 255 are cases of their own: the formula alone would turn a clear pixel's target
  // byte 0xab into 171 * 255 >> 8 = 170, and a solid 0x12 into 17. The fourth pixel does follow
  // it: red 0x10 at alpha 254 gives 16 * 254 >> 8 = 15, and the white target adds 255 * 1 >> 8 =
  // 0.
  const Pixel kPixels[]{
      {0x80ffffff, 0x00000000, 0x7f7f7f7f},  // 255 * 128 >> 8 = 127 in every byte
      {0x80000000, 0xffffffff, 0xfd7e7e7e},  // 255 * 127 >> 8 = 126; on top 127 + 126
      {0x01ff0000, 0x0000ff00, 0x0000fd00},  // 255 * 1 >> 8 = 0: the faintest red leaves nothing
      {0xfe102030, 0x00ffffff, 0xfd0f1f2f}, {0x00123456, 0xab654321, 0xab654321},  // clear: the target stays
      {0xff123456, 0x00654321, 0xff123456},  // solid: the picture's pixel, its alpha byte too
  };
  for (const Pixel& p : kPixels) {
    SCOPED_TRACE(::testing::Message() << std::hex << p.source << " over " << p.target);
    SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888));
    ASSERT_TRUE(picture && target);
    *pixelAt(*picture, 0, 0) = p.source;
    *pixelAt(*target, 0, 0) = p.target;
    Uint32 put = p.target;
    putPixels(PixelOp::Blend, &p.source, 1, &put, 1, 1, 1);
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, target.get(), nullptr), 0);
    // The hand-worked value is checked everywhere, SDL's result only where its arithmetic is the
    // same.
    if (putPixelsMatchesSdl()) {
      EXPECT_EQ(*pixelAt(*target, 0, 0), put) << "as SDL blends it";
    }
    EXPECT_EQ(put, p.expected);
  }
}

}  // namespace
}  // namespace farm
