// An opaque picture is kept in the window's own pixel format, where a plain copy is a memcpy.
// Drawn every way a scene draws it (at its size, scaled, tinted, held, faded, turned, mirrored,
// sheared), it must leave the very bytes it leaves when kept as ARGB8888: the same scene is drawn
// into a window (xRGB8888 under the offscreen driver) and into a plain xRGB8888 surface, whose
// renderer has no window and so keeps every picture as ARGB8888, and the two are compared.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <SDL_image.h>

#include "frontend/renderer.h"
#include "frontend/screen_view.h"
#include "frontend/solid_format.h"
#include "render_test_assets.h"
#include "pixel_difference.h"

namespace farm {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // 1 world unit = 1.6 pixels

// An opaque picture whose every pixel differs from its neighbours, so a pixel taken from the
// wrong place or blended by other arithmetic shows.
void writeSolid(const std::filesystem::path& path) {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 50, 30, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
      *p = SDL_MapRGBA(s->format, Uint8(x * 5 + y), Uint8(y * 8 + x % 3), Uint8((x * y) % 251), 255);
    }
  ASSERT_EQ(IMG_SavePNG(s.get(), path.string().c_str()), 0) << SDL_GetError();
}

struct Placement {
  const char* what;
  glm::vec3 position;
  glm::vec2 size;  // world units; 31.25 x 18.75 is the picture's own 50 x 30 pixels
  glm::vec3 turn{0, 0, 0};
  Color32 color{255, 255, 255, 255};
  bool pressed = false;
  glm::vec3 parentScale{1, 1, 1};  // a squashed parent shears a turned child
};

const Placement kPlacements[]{
    {"at its own size", {-70, 30, 0}, {31.25f, 18.75f}},
    {"scaled down, off the pixel grid", {-30.3f, 30.7f, 0}, {27.1f, 15.3f}},
    {"scaled up, over the left edge", {-95, -30, 0}, {47, 29}},
    {"tinted", {10, 30, 0}, {31.25f, 18.75f}, {0, 0, 0}, {255, 120, 40, 255}},
    {"tinted and scaled", {55, 30, 0}, {25, 17}, {0, 0, 0}, {90, 200, 255, 255}},
    {"held down", {-50, -5, 0}, {31.25f, 18.75f}, {0, 0, 0}, {255, 255, 255, 255}, true},
    {"faded", {-10, -5, 0}, {31.25f, 18.75f}, {0, 0, 0}, {255, 255, 255, 235}},
    {"faded and scaled", {30, -5, 0}, {22, 14}, {0, 0, 0}, {255, 255, 255, 140}},
    {"turned", {70, -5, 0}, {25, 15}, {0, 0, 30}},
    {"mirrored", {-40, -40, 0}, {31.25f, 18.75f}, {0, 180, 0}},
    {"sheared", {10, -40, 0}, {20, 12}, {0, 0, 35}, {255, 255, 255, 255}, false, {1.6f, 0.7f, 1}},
    {"faded and turned", {60, -40, 0}, {20, 12}, {0, 0, -20}, {255, 255, 255, 200}},
};

// A scene of the opaque picture, over a backdrop of a translucent plain colour.
struct SolidScene {
  Scene scene{"Solid"};
  const GameObject* pressed = nullptr;

  explicit SolidScene(const Placement& p) {
    GameObject& stage = scene.create("stage");
    GameObject& parent = scene.create("parent", &stage);
    parent.setLocalScale(p.parentScale);
    parent.setLocalPosition(p.position);
    GameObject& picture = scene.create("picture", &parent);
    picture.setLocalEulerAngles(p.turn);
    Image& image = picture.addImage();
    image.picture = "images/solid.png";
    image.size = p.size;
    image.setColor(p.color);
    if (p.pressed) pressed = &picture;
  }
};

// A software renderer and a Renderer on it, drawing into `pixels`.
struct Drawing {
  RendererHandle sdl;
  std::optional<Renderer> renderer;
  SDL_Surface* pixels = nullptr;

  void draw(const SolidScene& s, const std::filesystem::path& assets) {
    renderer.emplace(sdl.get(), assets);
    renderer->draw(s.scene, {}, {kWidth, kHeight}, std::nullopt, s.pressed);
    SDL_RenderFlush(sdl.get());
  }
  Uint32 pictureFormat() {
    Uint32 format = 0;
    SDL_Texture* t = renderer->textures().get("images/solid.png", 50);
    return t && SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) == 0 ? format : 0;
  }
};

class SolidFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeSolid(assets.dir() / "images/solid.png");
    window.reset(SDL_CreateWindow("solid", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window) << SDL_GetError();
    inWindow.sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(inWindow.sdl) << SDL_GetError();
    inWindow.pixels = SDL_GetWindowSurface(window.get());
    ASSERT_TRUE(inWindow.pixels);
    ASSERT_EQ(inWindow.pixels->format->format, Uint32(SDL_PIXELFORMAT_RGB888)) << "the offscreen driver's window";
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
    onSurface.sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(onSurface.sdl);
    onSurface.pixels = surface.get();
  }
  void TearDown() override {
    inWindow.renderer.reset();
    onSurface.renderer.reset();
  }

  testing::RenderTestAssets assets;
  WindowHandle window;
  SurfaceHandle surface;
  Drawing inWindow, onSurface;
};

TEST_F(SolidFormatTest, AnOpaquePictureDrawnEveryWayLeavesTheBytesItLeavesAsArgb) {
  EXPECT_EQ(solidFormatOf(inWindow.sdl.get()), Uint32(SDL_PIXELFORMAT_RGB888));
  EXPECT_EQ(solidFormatOf(onSurface.sdl.get()), Uint32(SDL_PIXELFORMAT_ARGB8888)) << "no window: target unknown";
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.what);
    const SolidScene s(p);
    inWindow.draw(s, assets.dir());
    onSurface.draw(s, assets.dir());
    EXPECT_EQ(inWindow.pictureFormat(), Uint32(SDL_PIXELFORMAT_RGB888)) << "kept in the window's format";
    EXPECT_EQ(onSurface.pictureFormat(), Uint32(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(testing::firstDifference(*inWindow.pixels, *onSurface.pixels), "");
    // The first drawing with alpha made its copy: drawing again makes no texture.
    const std::size_t made = inWindow.renderer->textures().made();
    inWindow.renderer->draw(s.scene, {}, {kWidth, kHeight}, std::nullopt, s.pressed);
    EXPECT_EQ(inWindow.renderer->textures().made(), made);
  }
}

TEST(SolidPixels, AreTheBytesSdlsOwnCopyLeavesOnTheTarget) {
  const Uint32 in[4] = {0xff102030, 0xffffffff, 0xff000000, 0xff00ff01};
  struct Case {  // the unused byte zero
    Uint32 format;
    Uint32 expected[4];
  };
  const Case cases[]{
      {SDL_PIXELFORMAT_RGB888, {0x00102030, 0x00ffffff, 0x00000000, 0x0000ff01}},
      {SDL_PIXELFORMAT_BGR888, {0x00302010, 0x00ffffff, 0x00000000, 0x0001ff00}},
  };
  SurfaceHandle argb(SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(argb);
  std::memcpy(argb->pixels, in, sizeof in);
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
    EXPECT_EQ(solidFormatFor(c.format), c.format);
    SurfaceHandle copied(SDL_ConvertSurfaceFormat(argb.get(), c.format, 0));
    ASSERT_TRUE(copied);
    Uint32 solid[4];
    std::memcpy(solid, in, sizeof in);
    makeSolid(c.format, solid, 4);
    const auto* bySdl = static_cast<const Uint32*>(copied->pixels);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(solid[i], c.expected[i]) << "pixel " << i;
      EXPECT_EQ(bySdl[i], c.expected[i]) << "pixel " << i << " as SDL copies it";
    }
  }
  EXPECT_EQ(solidFormatFor(SDL_PIXELFORMAT_RGB565), Uint32(SDL_PIXELFORMAT_ARGB8888)) << "no other target qualifies";
}

// The browser build's window is xBGR8888, which no desktop driver gives a window, so the copies
// the renderer makes of an opaque picture (blending none: fades, turns and triangles draw from an
// ARGB8888 copy, see TextureCache::withAlpha) are made here onto such a surface from either format.
TEST(SolidFormatOnCanvas, CopiesOfAnOpaquePictureLeaveTheBytesOfItsArgbCopies) {
  constexpr int kW = 64, kH = 40;
  SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 50, 30, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(picture);
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x)
      *(reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch) + x) = SDL_MapRGBA(
          picture->format, Uint8(x * 5 + y), Uint8(y * 8 + x % 3), Uint8((x * y) % 251), 255);
  struct Copy {
    const char* what;
    SDL_FRect at;
    SDL_Color tint{255, 255, 255, 255};
    SDL_Rect clip{0, 0, 0, 0};
  };
  const Copy copies[]{
      {"at its own size", {3, 4, 50, 30}},
      {"off the pixel grid", {2.6f, 5.4f, 50, 30}},
      {"scaled down", {1.5f, 2.25f, 37, 21}},
      {"scaled up over the edge", {-9, 12, 71, 43}},
      {"tinted", {6, 3, 50, 30}, {255, 120, 40, 255}},
      {"tinted and scaled", {4, 1, 41, 33}, {90, 200, 255, 255}},
      {"clipped", {3, 4, 50, 30}, {255, 255, 255, 255}, {10, 8, 21, 13}},
  };
  const auto drawn = [&](Uint32 format, const Copy& c) {
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_BGR888));
    RendererHandle renderer(target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr);
    SurfaceHandle pixels(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!renderer || !pixels) return std::vector<Uint32>{};
    if (format != SDL_PIXELFORMAT_ARGB8888) makeSolid(format, static_cast<Uint32*>(pixels->pixels), 50 * 30);
    TextureHandle texture(SDL_CreateTexture(renderer.get(), format, SDL_TEXTUREACCESS_STATIC, 50, 30));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch) != 0)
      return std::vector<Uint32>{};
    SDL_SetRenderDrawColor(renderer.get(), 30, 60, 90, 255);
    SDL_RenderClear(renderer.get());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture.get(), c.tint.r, c.tint.g, c.tint.b);
    if (c.clip.w > 0) SDL_RenderSetClipRect(renderer.get(), &c.clip);
    SDL_RenderCopyF(renderer.get(), texture.get(), nullptr, &c.at);
    SDL_RenderFlush(renderer.get());
    const auto* first = static_cast<const Uint32*>(target->pixels);
    return std::vector<Uint32>(first, first + kW * kH);
  };
  ASSERT_EQ(solidFormatFor(SDL_PIXELFORMAT_BGR888), Uint32(SDL_PIXELFORMAT_BGR888));
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.what);
    const std::vector<Uint32> solid = drawn(SDL_PIXELFORMAT_BGR888, c);
    const std::vector<Uint32> argb = drawn(SDL_PIXELFORMAT_ARGB8888, c);
    ASSERT_EQ(solid.size(), std::size_t(kW * kH)) << SDL_GetError();
    for (std::size_t i = 0; i < solid.size(); ++i)
      ASSERT_EQ(solid[i], argb[i]) << "pixel (" << i % kW << ", " << i / kW << ")";
    EXPECT_NE(solid, drawn(SDL_PIXELFORMAT_ARGB8888, {"elsewhere", {0, 0, 50, 30}})) << "the copy shows";
  }
}

}  // namespace
}  // namespace farm
