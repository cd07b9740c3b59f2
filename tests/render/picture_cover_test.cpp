// Where pictures are clear, solid or blended, and that drawing them patch by
// patch puts the same pixels on screen as drawing them whole.
#include "frontend/picture_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <SDL_image.h>

#include "frontend/offscreen_target.h"
#include "frontend/screen_view.h"
#include "render_test_assets.h"

namespace farm {
namespace {

using Kind = PictureCover::Kind;

// A surface whose alpha at each pixel `alpha(x, y)` gives, grey where it shows.
SurfaceHandle picture(int w, int h, const std::function<int(int, int)>& alpha,
                      Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 90, 120, 150,
                                                                            Uint8(alpha(x, y)));
  return s;
}

// A ring: solid inside, a soft edge a few pixels wide, clear outside and in its hole.
int ring(int x, int y, int size) {
  const float r = std::hypot(float(x) + 0.5f - size / 2.0f, float(y) + 0.5f - size / 2.0f);
  const float outer = size * 0.45f, inner = size * 0.15f;
  const float edge = std::min(outer - r, r - inner);
  return int(std::clamp(edge / 4.0f, 0.0f, 1.0f) * 255.0f);
}

bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(PictureCover, SquaresMergeIntoPatchesOfOneKind) {
  struct Case {
    const char* name;
    int w, h;
    std::function<int(int, int)> alpha;
    std::vector<PictureCover::Patch> patches;
  };
  const Case cases[] = {
      {"solid left, clear right: one solid patch grown down the rows",
       96,
       64,
       [](int x, int) { return x < 48 ? 255 : 0; },
       {{{0, 0, 48, 64}, Kind::Solid}}},
      {"a soft column between solid and clear is blended",
       96,
       64,
       [](int x, int) { return x < 48   ? 255
                               : x < 64 ? 128
                                        : 0; },
       {{{0, 0, 48, 64}, Kind::Solid}, {{48, 0, 16, 64}, Kind::Mixed}}},
      {"edges off the squares are cut to the picture",
       100,
       70,
       [](int, int) { return 255; },
       {{{0, 0, 100, 70}, Kind::Solid}}},
      {"one clear pixel makes its square mixed",
       64,
       64,
       [](int x, int y) { return x == 20 && y == 40 ? 0 : 255; },
       {{{0, 0, 64, 32}, Kind::Solid},
        {{0, 32, 16, 16}, Kind::Solid},
        {{16, 32, 16, 16}, Kind::Mixed},
        {{32, 32, 32, 16}, Kind::Solid},
        {{0, 48, 64, 16}, Kind::Solid}}},
      {"too small to gain: drawn whole", 48, 48, [](int x, int) { return x < 24 ? 255 : 0; }, {}},
      {"translucent all over: nothing to skip, drawn whole", 128, 128, [](int, int) { return 128; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureCover cover = PictureCover::of(*picture(c.w, c.h, c.alpha));
    ASSERT_EQ(cover.patches().size(), c.patches.size());
    for (std::size_t i = 0; i < c.patches.size(); ++i) {
      EXPECT_TRUE(same(cover.patches()[i].area, c.patches[i].area)) << "patch " << i;
      EXPECT_EQ(cover.patches()[i].kind, c.patches[i].kind) << "patch " << i;
    }
  }
}

TEST(PictureCover, PatchesCoverEveryShowingPixelOnceAndNoSolidOneIsSeeThrough) {
  constexpr int kSize = 203;  // not a whole number of squares
  const SurfaceHandle s = picture(kSize, kSize, [](int x, int y) { return ring(x, y, kSize); });
  const PictureCover cover = PictureCover::of(*s);
  ASSERT_TRUE(cover.inPatches());
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int alpha = ring(x, y, kSize);
      int covering = 0;
      for (const auto& patch : cover.patches()) {
        const SDL_Rect& a = patch.area;
        if (x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) continue;
        ++covering;
        if (patch.kind == Kind::Solid) {
          ASSERT_EQ(alpha, 255) << "solid patch over (" << x << ", " << y << ")";
        }
      }
      ASSERT_LE(covering, 1) << "(" << x << ", " << y << ") in two patches";
      if (alpha > 0) {
        ASSERT_EQ(covering, 1) << "(" << x << ", " << y << ") shows but is in no patch";
      }
    }
}

TEST(PictureCover, BandsOfAnyHeightAndEitherChannelOrderFindTheSamePatches) {
  constexpr int kSize = 150;
  const SurfaceHandle argb = picture(kSize, kSize, [](int x, int y) { return ring(x, y, kSize); });
  const SurfaceHandle abgr = picture(
      kSize, kSize, [](int x, int y) { return ring(x, y, kSize); }, SDL_PIXELFORMAT_RGBA32);
  const PictureCover whole = PictureCover::of(*argb);
  PictureCover banded(kSize, kSize);
  for (int top = 0; top < kSize; top += 7)
    banded.addRows(top, std::min(7, kSize - top),
                   static_cast<const std::uint32_t*>(argb->pixels) + std::size_t(top) * std::size_t(argb->pitch / 4),
                   std::size_t(argb->pitch / 4));
  banded.finish();
  for (const PictureCover& other : {banded, PictureCover::of(*abgr)}) {
    ASSERT_EQ(other.patches().size(), whole.patches().size());
    for (std::size_t i = 0; i < whole.patches().size(); ++i) {
      EXPECT_TRUE(same(other.patches()[i].area, whole.patches()[i].area)) << "patch " << i;
      EXPECT_EQ(other.patches()[i].kind, whole.patches()[i].kind) << "patch " << i;
    }
  }
}

// The game's renderer, which draws a ringed picture in patches, beside SDL drawing it whole.
class DrawnInPatches : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720, kPicture = 256;

  DrawnInPatches() {
    IMG_SavePNG(picture(kPicture, kPicture, [](int x, int y) { return ring(x, y, kPicture); }).get(),
                (assets.dir() / "images/ring.png").string().c_str());
    GameObject& o = scene.create("ring");
    Image& image = o.addImage();
    image.picture = "images/ring.png";
  }

  // Draws the ring `units` across at (x, y), in patches by the game's renderer and
  // whole by SDL where SDL itself would put it; returns the pixels drawn in patches
  // that SDL's whole drawing has nowhere within `reach` pixels.
  int misplaced(float units, float x, float y, int reach) {
    GameObject& o = *scene.find("ring");
    o.image()->size = {units, units};
    o.setLocalPosition({x, y, 0});
    target.draw(scene, {});

    OffscreenTarget whole(kWidth, kHeight, assets.dir());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(whole.surface());
    SDL_SetRenderDrawColor(r, Renderer::kBackground.r, Renderer::kBackground.g, Renderer::kBackground.b, 255);
    SDL_RenderClear(r);
    // In the format the game's textures have, so both blend alike.
    SurfaceHandle png(IMG_Load((assets.dir() / "images/ring.png").string().c_str()));
    SurfaceHandle pixels(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pixels.get());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const ScreenView view(scene.camera, {kWidth, kHeight});
    const glm::vec2 lo = view.toTarget({x - units / 2, y + units / 2, 0});
    const int drawn = int(std::lround(units * view.pixelsPerUnit()));
    const SDL_Rect at{int(lo.x), int(lo.y), drawn, drawn};
    SDL_RenderCopy(r, t, nullptr, &at);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);

    const auto alike = [](Color32 a, Color32 b) {
      return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    int misplaced = 0;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        const Color32 mine = target.pixel(px, py);
        bool found = false;
        for (int dy = -reach; dy <= reach && !found; ++dy)
          for (int dx = -reach; dx <= reach && !found; ++dx) {
            const int qx = std::clamp(px + dx, 0, kWidth - 1), qy = std::clamp(py + dy, 0, kHeight - 1);
            found = alike(mine, whole.pixel(qx, qy));
          }
        misplaced += !found;
      }
    return misplaced;
  }

  testing::RenderTestAssets assets;
  OffscreenTarget target{kWidth, kHeight, assets.dir()};
  Scene scene{"Patches"};
};

TEST_F(DrawnInPatches, AtItsOwnSizeEveryPixelIsAsDrawnWhole) {
  // 40 units are 256 pixels at 6.4 pixels a unit: the picture's own size.
  EXPECT_EQ(misplaced(40, 0, 0, 0), 0);
  EXPECT_EQ(misplaced(40, -55.3f, 21.7f, 0), 0) << "off the pixel grid";
  EXPECT_EQ(misplaced(40, -98, 0, 0), 0) << "partly off the left edge";
}

TEST_F(DrawnInPatches, ScaledEachPatchSamplesWithinAPixelOfTheWholePicture) {
  // Each patch is stretched on its own, so its samples may fall a source pixel from the
  // whole picture's; a gap or a doubled row between patches would be found nowhere near.
  for (const float units : {30.0f, 57.0f}) {
    SCOPED_TRACE(units);
    EXPECT_EQ(misplaced(units, 3.1f, -7.9f, 2), 0);
  }
}

}  // namespace
}  // namespace farm
