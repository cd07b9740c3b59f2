// A backdrop larger than the window, drawn at its own size, held only where it shows: what part
// that is, how the store reads just that part, and that no pixel on screen comes out otherwise
// than from the whole picture, when the view moves or the window grows.
#include "frontend/picture_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <unistd.h>

#include <SDL.h>

#include "frontend/picture_raster.h"
#include "frontend/picture_store.h"
#include "frontend/renderer.h"
#include "frontend/solid_format.h"
#include "field_pictures.h"
#include "picture_folders.h"
#include "prepared_store.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

std::string text(const SDL_Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
         std::to_string(r.h) + "}";
}

// The expected areas are what shows plus two pixels on each side, cut to the picture. A 256 wide
// picture at -48 on a 160 wide target shows columns 48 to 208, so the area starts at 46 and is 160
// + 4 = 164 wide. Between pixels, -10.4 shows 10.4 to 60.4: rounded outwards to 10 and 61 and
// widened, that is 8 to 63, or 55 columns. In the row direction the margin would start above the
// picture, so it is cut at 0 and 53 rows remain.
TEST(PicturePart, WhatShowsOfAPictureDrawnAtItsOwnSizeWithAMargin) {
  const struct {
    const char* what;
    PictureOnTarget on;
    int width, height;
    std::optional<SDL_Rect> shown;
  } cases[] = {
      {"a backdrop centred on a smaller target", {{-48, -27, 256, 144}, {160, 90}}, 256, 144, SDL_Rect{46, 25, 164, 94}},
      {"a picture inside the target", {{10, 10, 50, 50}, {100, 100}}, 50, 50, SDL_Rect{0, 0, 50, 50}},
      {"between pixels", {{-10.4f, -0.3f, 100, 100}, {50, 50}}, 100, 100, SDL_Rect{8, 0, 55, 53}},
      {"a hair smaller than its own size", {{-48, -27, 255.7f, 144}, {160, 90}}, 256, 144, SDL_Rect{46, 25, 164, 94}},
      {"drawn scaled", {{0, 0, 120, 100}, {100, 100}}, 100, 100, std::nullopt},
      {"off the target", {{200, 0, 100, 100}, {100, 100}}, 100, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<SDL_Rect> shown = shownArea(c.on, c.width, c.height);
    // Stops the test when one side has an area and the other has none, since the comparison below
    // dereferences both.
    ASSERT_EQ(shown.has_value(), c.shown.has_value()) << c.what;
    if (shown) {
      EXPECT_TRUE(SDL_RectEquals(&*shown, &*c.shown)) << c.what << ": " << text(*shown);
    }
  }
}

// Unlike the shown area, the landing is in target pixels and has no margin. It is cut to the
// target: a picture 50 wide at 70 would reach 120, so on a 100 wide target 30 columns are left. A
// fractional corner goes down to a whole pixel, 10.9 to 10, and a width of 49.6 still counts as
// the picture's own 50. A picture that begins at x = 100 on a 100 wide target is already off it.
TEST(PicturePart, WherePixelsOfAPictureDrawnAtItsOwnSizeLandOnTheTarget) {
  const struct {
    const char* what;
    PictureOnTarget on;
    int width, height;
    std::optional<SDL_Rect> lands;
  } cases[] = {
      {"a backdrop centred on a smaller target", {{-48, -27, 256, 144}, {160, 90}}, 256, 144, SDL_Rect{0, 0, 160, 90}},
      {"between pixels, cut to whole ones", {{-10.6f, 0.7f, 100, 100}, {50, 50}}, 100, 100, SDL_Rect{0, 0, 50, 50}},
      {"inside the target", {{10.9f, 20, 50, 20}, {100, 100}}, 50, 20, SDL_Rect{10, 20, 50, 20}},
      {"over the right edge", {{70, 5, 50, 20}, {100, 100}}, 50, 20, SDL_Rect{70, 5, 30, 20}},
      {"a hair smaller than its own size", {{0, 0, 49.6f, 20}, {100, 100}}, 50, 20, SDL_Rect{0, 0, 50, 20}},
      {"drawn scaled", {{0, 0, 60, 20}, {100, 100}}, 50, 20, std::nullopt},
      {"off the target", {{100, 0, 50, 20}, {100, 100}}, 50, 20, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<SDL_Rect> lands = landingOnTarget(c.on, c.width, c.height);
    ASSERT_EQ(lands.has_value(), c.lands.has_value()) << c.what;
    if (lands) {
      EXPECT_TRUE(SDL_RectEquals(&*lands, &*c.lands)) << c.what << ": " << text(*lands);
    }
  }
}

// The margin counts as part of what must be held. The part covers columns 46 to 210, and after a
// move of one pixel columns 47 to 207 show, which it has; with the margin 45 to 209 are wanted, so
// the answer is no. The smaller target wants columns 46 to 170 and rows 25 to 89 and is served. A
// null placement stands for a drawing that is no plain upright copy, and no part serves that.
TEST(PicturePart, APartHoldsWhatShowsOnlyWhileTheViewStaysWithinIt) {
  const PicturePart part{{46, 25, 164, 94}, 256, 144};
  const struct {
    const char* what;
    std::optional<PictureOnTarget> on;
    bool holds;
  } cases[] = {
      {"where it was read", PictureOnTarget{{-48, -27, 256, 144}, {160, 90}}, true},
      {"a smaller target", PictureOnTarget{{-48, -27, 256, 144}, {120, 60}}, true},
      {"moved a pixel, within the margin", PictureOnTarget{{-47, -27, 256, 144}, {160, 90}}, false},
      {"a taller target", PictureOnTarget{{-48, -12, 256, 144}, {160, 120}}, false},
      {"moved left by ten", PictureOnTarget{{-58, -27, 256, 144}, {160, 90}}, false},
      {"drawn scaled", PictureOnTarget{{-48, -27, 300, 160}, {160, 90}}, false},
      {"drawn turned or mirrored", std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(holdsShown(part, c.on ? &*c.on : nullptr), c.holds) << c.what;
}

// The part's offset and size are scaled by drawn size over whole size, then moved to where the
// whole picture is drawn. At its own size the left edge is -48 + 46 = -2, the margin lying just
// outside the target. At half size 46, 25, 164 and 94 become 23, 12.5, 82 and 47, so a half pixel
// is kept and not rounded away.
TEST(PicturePart, APartLandsWhereItsPiecesOfTheWholeWould) {
  const PicturePart part{{46, 25, 164, 94}, 256, 144};
  const SDL_FRect ownSize = partRect({-48, -27, 256, 144}, part);
  EXPECT_FLOAT_EQ(ownSize.x, -2);
  EXPECT_FLOAT_EQ(ownSize.y, -2);
  EXPECT_FLOAT_EQ(ownSize.w, 164);
  EXPECT_FLOAT_EQ(ownSize.h, 94);
  const SDL_FRect halved = partRect({0, 0, 128, 72}, part);
  EXPECT_FLOAT_EQ(halved.x, 23);
  EXPECT_FLOAT_EQ(halved.y, 12.5f);
  EXPECT_FLOAT_EQ(halved.w, 82);
  EXPECT_FLOAT_EQ(halved.h, 47);
}

// At the default view the 800 pixels span 200 world units, 4 pixels a unit, so the 320 x 180 unit
// backdrop is drawn at 1280 x 720. That is the larger size the store keeps, which makes it a
// picture at its own size that overhangs the window on all sides.
constexpr glm::vec2 kSmall{800, 450};
constexpr glm::vec2 kTaller{800, 600};
constexpr glm::vec2 kBackdropUnits{320, 180};

// An assets folder with the field, opaque and see-through, and a store keeping them at 256 and
// the field at 1280 besides.
class PicturePartTest : public testing::PictureFolders {
 protected:
  PicturePartTest() : PictureFolders("farm_parts_") {}
  void SetUp() override {
    write(assets / "images/field.svg", testing::checkerboard(true));
    write(assets / "images/glass.svg", testing::checkerboard(false));
    // A fatal failure inside a helper ends just the helper. This wrapper ends SetUp as well, so a
    // store that could not be prepared is reported here and not as a puzzling failure further
    // down.
    ASSERT_NO_FATAL_FAILURE(
        testing::prepareStore(assets, store, {{"images/field.svg", {256, 1280}}, {"images/glass.svg", {256}}}));
  }
  // A scene of one backdrop of `picture`, the camera's default view.
  static Scene backdropScene(const std::string& picture) {
    Scene scene("Backdrop");
    GameObject& back = scene.create("back");
    back.addImage().picture = picture;
    back.image()->size = kBackdropUnits;
    return scene;
  }
};

// A software renderer on a surface of its own, and its pixels.
struct Canvas {
  explicit Canvas(glm::vec2 pixels)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, int(pixels.x), int(pixels.y), 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())) {}
  // Reads the rendered pixels back as four-byte values, hence the row length of width times 4. The
  // rows lie tight one after another, so pixel (x, y) is at y * width + x.
  std::vector<Uint32> pixels() const {
    std::vector<Uint32> out(std::size_t(surface->w) * std::size_t(surface->h));
    SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), surface->w * 4);
    return out;
  }
  // The surface must stay declared before the renderer: the renderer is built from it, and as
  // members are destroyed in reverse order, the renderer is gone before the surface it draws into.
  SurfaceHandle surface;
  RendererHandle renderer;
};

// The same scene drawn by a renderer with no store, which rasterises every picture whole.
std::vector<Uint32> drawnWhole(const Scene& scene, glm::vec2 pixels, const fs::path& assets) {
  Canvas canvas(pixels);
  Renderer drawing(canvas.renderer.get(), assets);
  drawing.draw(scene, {}, pixels);
  return canvas.pixels();
}

// Images of unequal size count as wholly different. The larger count is returned, which cannot be
// 0 when the sizes differ, so a wrong size fails the callers' comparison with 0 and the loop does
// not run past the shorter image.
std::size_t differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

TEST_F(PicturePartTest, TheStoreReadsOnlyTheRowsAndColumnsThatShowOfAnOpaquePicture) {
  const PictureStore pictures(store, assets);
  // The canvas has the size of the expected part, not of the 160 x 90 target described below. The
  // texture can then be copied over all of it one pixel to one, with no scaling to blur the
  // comparison.
  Canvas read({164, 94});
  const PictureOnTarget on{{-48, -27, 256, 144}, {160, 90}};
  bool opaque = false;
  std::optional<PicturePart> part;
  const TextureHandle texture = pictures.loadTexture(read.renderer.get(), solidFormatOf(read.renderer.get()),
                                                     "images/field.svg", 256, opaque, nullptr, &on, &part);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(opaque);
  ASSERT_TRUE(part);
  const SDL_Rect expected{46, 25, 164, 94};
  EXPECT_TRUE(SDL_RectEquals(&part->area, &expected)) << text(part->area);
  EXPECT_EQ(part->width, 256);
  EXPECT_EQ(part->height, 144);
  int w = 0, h = 0;
  SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 164);
  EXPECT_EQ(h, 94);

  // Its pixels are those of the whole picture there.
  const SurfaceHandle whole = pictures.load("images/field.svg", 256);
  ASSERT_TRUE(whole);
  // Without blending the copy replaces what is on the canvas, so the pixels read back are the
  // texture's own and not a mix with the background.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  ASSERT_EQ(SDL_RenderCopy(read.renderer.get(), texture.get(), nullptr, nullptr), 0);
  const std::vector<Uint32> got = read.pixels();
  std::size_t wrong = 0;
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 164; ++x) {
      // Pixel (x, y) of the part is pixel (x + 46, y + 25) of the whole. The pitch is in bytes and
      // may include padding, so it is divided by 4 to step in pixels; using the width instead
      // would go wrong on padded rows.
      const Uint32 want = static_cast<const Uint32*>(
          whole->pixels)[std::size_t(y + 25) * std::size_t(whole->pitch / 4) + std::size_t(x + 46)];
      // The mask leaves the alpha byte out and compares red, green and blue alone. The texture is
      // in the renderer's solid format, whose alpha need not match that of the whole picture.
      wrong += (got[std::size_t(y) * 164 + std::size_t(x)] & 0xffffffu) != (want & 0xffffffu);
    }
  EXPECT_EQ(wrong, 0u);
}

// The see-through case has the same placement that gives a part for the opaque field, so
// transparency alone decides it. In the second case the 300 x 200 target has room for all 256 x
// 144 pixels and a part would save nothing. The last is drawn at half size, where no shown area
// exists. Each must leave the part unset and return a texture of the full 256 columns.
TEST_F(PicturePartTest, APictureWithClearPartsOrOneThatShowsWholeIsReadWhole) {
  const PictureStore pictures(store, assets);
  Canvas canvas(kSmall);
  const struct {
    const char* what;
    const char* picture;
    PictureOnTarget on;
  } cases[] = {
      {"see-through", "images/glass.svg", {{-48, -27, 256, 144}, {160, 90}}},
      {"all of it shows", "images/field.svg", {{0, 0, 256, 144}, {300, 200}}},
      {"drawn scaled", "images/field.svg", {{0, 0, 128, 72}, {160, 90}}},
  };
  for (const auto& c : cases) {
    bool opaque = false;
    std::optional<PicturePart> part;
    const TextureHandle texture = pictures.loadTexture(canvas.renderer.get(), solidFormatOf(canvas.renderer.get()),
                                                       c.picture, 256, opaque, nullptr, &c.on, &part);
    ASSERT_TRUE(texture) << c.what;
    EXPECT_FALSE(part) << c.what;
    int w = 0;
    SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, nullptr);
    EXPECT_EQ(w, 256) << c.what;
  }
}

// Read only as far as it shows, a broken file is still refused, not read past.
TEST_F(PicturePartTest, APartOfABrokenFileIsRefused) {
  const fs::path file = PictureStore::fileFor(store, "images/field.svg", 256);
  std::string good;
  {
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 64u);
  // Both copies keep the header and length of the good file and differ from it in four bytes of
  // the first run. Their refusal therefore comes from checking the run itself, not from the file
  // being short.
  std::string zeroRun = good, longRun = good;
  std::fill(zeroRun.begin() + 24, zeroRun.begin() + 28, '\0');    // a run of no pixels
  // Four bytes of 0x7f make 2139062143 in either byte order, while the whole picture has 256 x 144
  // = 36864 pixels.
  std::fill(longRun.begin() + 24, longRun.begin() + 28, '\x7f');  // a run past the picture's end
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header only", good.substr(0, 24)},
      {"cut short within the rows shown", good.substr(0, 24 + 8 * 40)},
      {"zero-length run", zeroRun},
      {"run past the end", longRun},
  };
  Canvas canvas({160, 90});
  const PictureOnTarget on{{-48, -27, 256, 144}, {160, 90}};
  for (const auto& c : cases) {
    write(file, c.bytes);
    // The store is opened anew after the bytes are replaced, so no case can be answered from what
    // an earlier store object has learnt.
    const PictureStore pictures(store, assets);
    bool opaque = false;
    std::optional<PicturePart> part;
    EXPECT_FALSE(pictures.loadTexture(canvas.renderer.get(), solidFormatOf(canvas.renderer.get()), "images/field.svg",
                                      256, opaque, nullptr, &on, &part))
        << c.what;
    EXPECT_FALSE(part) << c.what;
  }
}

// The first frame reads only the part; each change below shows more or other pixels of it, and
// the frame after it must be exactly a whole picture's.
TEST_F(PicturePartTest, WhenMoreOfTheBackdropShowsItIsReadAgainBeforeItIsDrawn) {
  const PictureStore pictures(store, assets);
  const struct {
    const char* what;
    glm::vec2 centre;
    glm::vec3 degrees;
    glm::vec3 scale;
  } changes[] = {
      {"the view moves", {2.5f, -1.5f}, {0, 0, 0}, {1, 1, 1}},
      {"the backdrop turns", {0, 0}, {0, 0, 180}, {1, 1, 1}},
      {"the backdrop shrinks", {0, 0}, {0, 0, 0}, {0.75f, 0.75f, 1}},
      {"the backdrop is mirrored", {0, 0}, {0, 180, 0}, {1, 1, 1}},
  };
  // Every change starts with a new canvas and renderer. With a shared one the whole picture, read
  // again for the first change, would still be in the cache and the later changes would test
  // nothing.
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    Canvas canvas(kSmall);
    Renderer drawing(canvas.renderer.get(), assets, {}, &pictures);
    Scene scene = backdropScene("images/field.svg");
    drawing.draw(scene, {}, kSmall);
    // Without a part in the cache the second frame could not go wrong in the way tested here, so
    // the case stops if the first frame has read the whole picture.
    ASSERT_TRUE(drawing.textures().cache().part(drawing.textures().cache().largest("images/field.svg").second));
    EXPECT_EQ(differing(canvas.pixels(), drawnWhole(scene, kSmall, assets)), 0u) << "the first frame";

    // At 4 pixels a unit the first change moves the view by 10 pixels across and 6 up or down,
    // more than the margin of 2. At three quarters scale the backdrop is 960 pixels wide and 800
    // of them show, which takes about 1067 of the picture's 1280 columns where the part has 804.
    scene.camera.centre = change.centre;
    GameObject& back = *scene.objects().front();
    back.setLocalEulerAngles(change.degrees);
    back.setLocalScale(change.scale);
    drawing.draw(scene, {}, kSmall);
    EXPECT_EQ(differing(canvas.pixels(), drawnWhole(scene, kSmall, assets)), 0u) << "the frame after";
  }
}

TEST_F(PicturePartTest, TheFirstFrameHoldsOnlyWhatShowsOfTheBackdrop) {
  const PictureStore pictures(store, assets);
  Canvas canvas(kSmall);
  Renderer drawing(canvas.renderer.get(), assets, {}, &pictures);
  const Scene scene = backdropScene("images/field.svg");
  drawing.draw(scene, {}, kSmall);
  const auto [size, texture] = drawing.textures().cache().largest("images/field.svg");
  EXPECT_EQ(size, 1280);
  const PicturePart* part = drawing.textures().cache().part(texture);
  ASSERT_TRUE(part);
  // Of 1280 x 720 pixels, (1280 - 800) / 2 = 240 columns are hidden on the left and (720 - 450) /
  // 2 = 135 rows at the top. The margin of two makes that 238 and 133, and 800 x 450 becomes 804 x
  // 454.
  const SDL_Rect expected{238, 133, 804, 454};
  EXPECT_TRUE(SDL_RectEquals(&part->area, &expected)) << text(part->area);
  // Finishing all work off the frame first gives a whole picture read in the background, if one
  // had been asked for, the chance to show up as a second texture.
  drawing.textures().finishPending();
  EXPECT_EQ(drawing.textures().cache().largest("images/field.svg").second, texture)
      << "nothing reads the whole of it behind the frame's back";
  EXPECT_EQ(drawing.textures().made(), 1u);
}

// A real window (SDL's offscreen driver, software drawing) made taller: the frame after shows
// rows the first frame's part lacks, and must be the very pixels of a window opened that size.
TEST_F(PicturePartTest, AWindowThatGrowsShowsTheBackdropAsAFreshWindowOfItsSizeWould) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const PictureStore pictures(store, assets);
  const Scene scene = backdropScene("images/field.svg");
  const auto windowOf = [](glm::vec2 pixels) {
    return WindowHandle(SDL_CreateWindow("parts", 0, 0, int(pixels.x), int(pixels.y), SDL_WINDOW_RESIZABLE));
  };
  const auto readBack = [](SDL_Renderer* r, glm::vec2 pixels) {
    std::vector<Uint32> out(std::size_t(pixels.x) * std::size_t(pixels.y));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), int(pixels.x) * 4);
    return out;
  };
  const auto outputSize = [](SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return glm::vec2(float(w), float(h));
  };

  std::vector<Uint32> grown;
  {
    const WindowHandle window = windowOf(kSmall);
    ASSERT_TRUE(window) << SDL_GetError();
    const RendererHandle target(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(target) << SDL_GetError();
    Renderer drawing(target.get(), assets, {}, &pictures);
    drawing.draw(scene, {}, outputSize(target.get()));
    SDL_RenderPresent(target.get());
    ASSERT_TRUE(drawing.textures().cache().part(drawing.textures().cache().largest("images/field.svg").second))
        << "the first frame holds only a part";

    SDL_SetWindowSize(window.get(), int(kTaller.x), int(kTaller.y));
    // The new size has to reach the renderer before the next frame, so the events are pumped and
    // the output size is checked. The part held from the first frame has 454 rows and cannot fill
    // the 600 now shown.
    SDL_PumpEvents();
    ASSERT_EQ(outputSize(target.get()), kTaller);
    drawing.forgetDrawn();
    drawing.draw(scene, {}, kTaller);
    // The pixels are read before presenting, because SDL does not promise the contents of the back
    // buffer afterwards.
    grown = readBack(target.get(), kTaller);
    SDL_RenderPresent(target.get());
  }
  // The first window and its renderer have gone with their block, so the second starts with
  // nothing of theirs. Its renderer has no store and gives the whole picture's pixels to compare
  // with. Both blocks end before the video subsystem is shut down, as windows must not outlive it.
  std::vector<Uint32> fresh;
  {
    const WindowHandle window = windowOf(kTaller);
    const RendererHandle target(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(target) << SDL_GetError();
    Renderer drawing(target.get(), assets);
    drawing.draw(scene, {}, kTaller);
    fresh = readBack(target.get(), kTaller);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(differing(grown, fresh), 0u);
}

}  // namespace
}  // namespace farm
