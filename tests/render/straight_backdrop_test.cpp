// The window's first frame puts its backdrop straight into the window's pixels, with no texture
// made and copied before it shows: the very bytes of the frame drawn through textures; the frames
// after are drawn only where they change and are still exact, in a window that grows too; and a
// broken backdrop is told and shown as it always was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include <SDL.h>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/picture_store.h"
#include "frontend/renderer.h"
#include "frontend/solid_format.h"
#include "field_pictures.h"
#include "picture_folders.h"
#include "pixel_difference.h"
#include "prepared_store.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

constexpr glm::vec2 kWindow{800, 450};  // 4 pixels a world unit: the field is kept at 1280 for it
constexpr glm::vec2 kTaller{800, 600};
constexpr Uint32 kUntouched = 0x00123456u;

// A round sprite with soft edges: blended over the backdrop, so a backdrop pixel that is wrong
// under it shows too.
const char* const kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
<circle cx="20" cy="20" r="18" fill="#f0c020" fill-opacity="0.8"/></svg>)";

// A software renderer on an xRGB8888 surface, the window's format; pixels put straight go into it.
struct WindowLike {
  explicit WindowLike(glm::vec2 size)
      : pixels(SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_RGB888)),
        sdl(pixels ? SDL_CreateSoftwareRenderer(pixels.get()) : nullptr) {
    if (pixels) SDL_FillRect(pixels.get(), nullptr, kUntouched);
  }
  SurfaceHandle pixels;
  RendererHandle sdl;
};

class StraightBackdropTest : public testing::PictureFolders {
 protected:
  StraightBackdropTest() : PictureFolders("farm_straight_") {}
  void SetUp() override {
    write(assets / "images/field.svg", testing::checkerboard(true));
    write(assets / "images/glass.svg", testing::checkerboard(false));
    write(assets / "images/dot.svg", kDot);
    ASSERT_NO_FATAL_FAILURE(testing::prepareStore(
        assets, store,
        {{"images/field.svg", {256, 1280}}, {"images/glass.svg", {256, 1280}}, {"images/dot.svg", {40}}}));
  }
  // A backdrop of `picture` over the default view, and the dot on it.
  static Scene scene(const std::string& picture) {
    Scene scene("Backdrop");
    GameObject& back = scene.create("back");
    back.addImage().picture = picture;
    back.image()->size = {320, 180};
    GameObject& dot = scene.create("dot");
    dot.addImage().picture = "images/dot.svg";
    dot.image()->size = {10, 10};
    dot.setLocalPosition({-30, 12, 0});
    return scene;
  }
  // A fresh renderer that draws everything through SDL and textures: what every frame must equal.
  void throughTextures(const Scene& drawn, glm::vec2 size, WindowLike& target) const {
    const PictureStore pictures(store, assets);
    Renderer renderer(target.sdl.get(), assets, {}, &pictures);
    renderer.draw(drawn, {}, size);
    SDL_RenderFlush(target.sdl.get());
  }
};

SDL_Texture* fieldTexture(Renderer& renderer) { return renderer.textures().cache().largest("images/field.svg").second; }

// Frame by frame, the dot moving from the second frame on, against the same frames drawn whole
// through textures. The backdrop's texture is made once the first frame is up, by the renderer
// asked to or by the next plan.
TEST_F(StraightBackdropTest, TheFirstFrameAndTheFramesAfterAreThoseDrawnThroughTextures) {
  const PictureStore pictures(store, assets);
  for (const bool askedToFinish : {true, false}) {
    SCOPED_TRACE(askedToFinish ? "texture made once the frame is up" : "texture made by the next plan");
    WindowLike straight(kWindow), textured(kWindow);
    Renderer drawing(straight.sdl.get(), assets, {}, &pictures);
    drawing.putStraightInto(straight.pixels.get());
    drawing.putFirstBackdropStraight();
    Scene played = scene("images/field.svg");
    for (int frame = 1; frame <= 4; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      if (frame == 2 || frame == 3) played.objects().back()->setLocalPosition({-30.0f + 3.25f * float(frame), 12, 0});
      drawing.plan(played, {}, kWindow);
      const auto areas = drawing.changes();
      if (frame == 1) {
        EXPECT_FALSE(areas) << "the first frame is drawn whole";
      } else if (frame < 4) {
        ASSERT_TRUE(areas && !areas->empty()) << "drawn only where the dot was and is";
      } else {
        ASSERT_TRUE(areas && areas->empty()) << "nothing changed";
      }
      drawing.drawPlanned(areas);
      SDL_RenderFlush(straight.sdl.get());
      if (frame == 1) {
        EXPECT_EQ(fieldTexture(drawing), nullptr) << "no texture of the backdrop before it shows";
        EXPECT_EQ(drawing.itemsPutStraight(), 1u);
      }
      throughTextures(played, kWindow, textured);
      const std::string at = testing::firstDifference(*straight.pixels, *textured.pixels);
      EXPECT_EQ(at, "") << "differs at " << at;
      if (frame == 1 && askedToFinish) {
        drawing.finishBackdrop();
        ASSERT_NE(fieldTexture(drawing), nullptr);
        EXPECT_TRUE(drawing.textures().cache().part(fieldTexture(drawing))) << "only what shows of it, as before";
      }
    }
  }
}

// Whatever would draw the backdrop otherwise than a plain copy of an opaque picture at its own
// size goes through its texture as before, from the first frame on.
TEST_F(StraightBackdropTest, OnlyAnOpaqueBackdropAtItsOwnSizeOverAllOfTheTargetGoesStraight) {
  const PictureStore pictures(store, assets);
  const struct {
    const char* what;
    const char* picture;
    glm::vec3 scale;
    Color32 color;
    bool straight;
  } cases[] = {
      {"opaque, at its own size", "images/field.svg", {1, 1, 1}, {255, 255, 255, 255}, true},
      {"see-through", "images/glass.svg", {1, 1, 1}, {255, 255, 255, 255}, false},
      {"drawn larger", "images/field.svg", {1.1f, 1.1f, 1}, {255, 255, 255, 255}, false},
      {"at its own size, not over all of the window", "images/field.svg", {0.2f, 0.2f, 1}, {255, 255, 255, 255}, false},
      {"tinted", "images/field.svg", {1, 1, 1}, {255, 200, 200, 255}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene played = scene(c.picture);
    played.objects().front()->setLocalScale(c.scale);
    played.objects().front()->image()->setColor(c.color);
    WindowLike straight(kWindow), textured(kWindow);
    Renderer drawing(straight.sdl.get(), assets, {}, &pictures);
    drawing.putStraightInto(straight.pixels.get());
    drawing.putFirstBackdropStraight();
    drawing.draw(played, {}, kWindow);
    SDL_RenderFlush(straight.sdl.get());
    EXPECT_EQ(drawing.itemsPutStraight(), c.straight ? 1u : 0u);
    throughTextures(played, kWindow, textured);
    const std::string at = testing::firstDifference(*straight.pixels, *textured.pixels);
    EXPECT_EQ(at, "") << "differs at " << at;
  }
}

// Only the first frame drawn whole, and only when asked: a renderer not asked, and every later
// frame drawn whole (a window uncovered), make the backdrop's texture as before.
TEST_F(StraightBackdropTest, OnlyTheFirstFrameOfARendererAskedPutsItsBackdropStraight) {
  const PictureStore pictures(store, assets);
  const Scene played = scene("images/field.svg");
  WindowLike target(kWindow);
  Renderer notAsked(target.sdl.get(), assets, {}, &pictures);
  notAsked.putStraightInto(target.pixels.get());
  notAsked.draw(played, {}, kWindow);
  EXPECT_EQ(notAsked.itemsPutStraight(), 0u);
  EXPECT_NE(fieldTexture(notAsked), nullptr);

  Renderer asked(target.sdl.get(), assets, {}, &pictures);
  asked.putStraightInto(target.pixels.get());
  asked.putFirstBackdropStraight();
  asked.draw(played, {}, kWindow);
  asked.forgetDrawn();
  asked.draw(played, {}, kWindow);
  EXPECT_EQ(asked.itemsPutStraight(), 1u);
  EXPECT_EQ(asked.textures().made(), 2u) << "the backdrop and the dot, each once";
}

// A backdrop whose prepared file turns out broken as it is read, half put into the window, or
// whose picture is gone: the frame shows what the texture path shows (the picture rasterised
// instead; the placeholder over a cleared window), and the same lines say what is wrong.
TEST_F(StraightBackdropTest, ABrokenBackdropIsToldAndShownAsThroughItsTexture) {
  const fs::path file = PictureStore::fileFor(store, "images/field.svg", 1280);
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 24u + 8 * 16 * 300);
  const struct {
    const char* what;
    bool cutShort, pictureGone;
    std::size_t lines;
  } cases[] = {
      {"its prepared file cut short within the rows shown", true, false, 0},
      {"its picture gone from the assets", false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.cutShort) write(file, bytes.substr(0, 24 + 8 * 16 * 300));  // some 300 rows of runs
    if (c.pictureGone) fs::remove(assets / "images/field.svg");
    const PictureStore pictures(store, assets);
    const Scene played = scene("images/field.svg");
    std::vector<std::string> told[2];
    bool placeholder[2] = {false, false};
    WindowLike targets[2] = {WindowLike(kWindow), WindowLike(kWindow)};
    for (int i = 0; i < 2; ++i) {
      Renderer drawing(
          targets[i].sdl.get(), assets, [&, i](const std::string& line) { told[i].push_back(line); }, &pictures);
      if (i == 0) {
        drawing.putStraightInto(targets[i].pixels.get());
        drawing.putFirstBackdropStraight();
      }
      drawing.draw(played, {}, kWindow);
      SDL_RenderFlush(targets[i].sdl.get());
      placeholder[i] = drawing.placeholderDrawn();
      if (i == 0) {
        EXPECT_EQ(drawing.itemsPutStraight(), 0u);
      }
    }
    EXPECT_EQ(told[0].size(), c.lines);
    EXPECT_EQ(told[0], told[1]);
    EXPECT_EQ(placeholder[0], c.pictureGone);
    EXPECT_EQ(placeholder[1], c.pictureGone);
    const std::string at = testing::firstDifference(*targets[0].pixels, *targets[1].pixels);
    EXPECT_EQ(at, "") << "differs at " << at;
    write(file, bytes);
    write(assets / "images/field.svg", testing::checkerboard(true));
  }
}

// The store's part of it: what it puts is what a plain copy of the picture's texture (read only
// as far as it shows) leaves on the target, wherever the picture lies; it puts nothing where it
// cannot.
TEST_F(StraightBackdropTest, TheStorePutsTheBytesACopyOfItsTextureLeaves) {
  const PictureStore pictures(store, assets);
  const glm::vec2 target{160, 90};
  const SDL_FRect placements[] = {
      {-48, -27, 256, 144},       // centred on a smaller target
      {-10.6f, -0.4f, 256, 144},  // between pixels
      {20, 10, 256, 144},         // over the right and bottom edges, the rest untouched
      {-200, -60, 255.7f, 144},   // a hair smaller than its own size
  };
  for (const SDL_FRect& rect : placements) {
    SCOPED_TRACE("at " + std::to_string(rect.x) + ", " + std::to_string(rect.y));
    const PictureOnTarget on{rect, target};
    WindowLike put(target), copied(target);
    ASSERT_TRUE(pictures.putInto(*put.pixels, "images/field.svg", 256, on));
    bool opaque = false;
    std::optional<PicturePart> part;
    const TextureHandle texture = pictures.loadTexture(copied.sdl.get(), solidFormatOf(copied.sdl.get()),
                                                       "images/field.svg", 256, opaque, nullptr, &on, &part);
    ASSERT_TRUE(texture && opaque);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    const SDL_Rect at = part ? partPlaced(int(rect.x), int(rect.y), *part)
                             : SDL_Rect{int(rect.x), int(rect.y), 256, 144};
    ASSERT_EQ(SDL_RenderCopy(copied.sdl.get(), texture.get(), nullptr, &at), 0);
    SDL_RenderFlush(copied.sdl.get());
    const std::string differs = testing::firstDifference(*put.pixels, *copied.pixels);
    EXPECT_EQ(differs, "") << "differs at " << differs;
  }

  const auto otherFormat = [](Uint32 format) {
    return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, format));
  };
  const struct {
    const char* what;
    const char* picture;
    int size;
    PictureOnTarget on;
    Uint32 format;
  } refused[] = {
      {"see-through", "images/glass.svg", 256, {{-48, -27, 256, 144}, target}, SDL_PIXELFORMAT_RGB888},
      {"drawn scaled", "images/field.svg", 256, {{0, 0, 128, 72}, target}, SDL_PIXELFORMAT_RGB888},
      {"not kept at that size", "images/field.svg", 512, {{-48, -27, 512, 288}, target}, SDL_PIXELFORMAT_RGB888},
      {"a target of another size than said",
       "images/field.svg",
       256,
       {{-48, -27, 256, 144}, {200, 90}},
       SDL_PIXELFORMAT_RGB888},
      {"a target with alpha", "images/field.svg", 256, {{-48, -27, 256, 144}, target}, SDL_PIXELFORMAT_ARGB8888},
      {"a 16-bit target", "images/field.svg", 256, {{-48, -27, 256, 144}, target}, SDL_PIXELFORMAT_RGB565},
  };
  for (const auto& c : refused) {
    const SurfaceHandle surface = otherFormat(c.format);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface.get(), nullptr, kUntouched);
    const SurfaceHandle before(SDL_DuplicateSurface(surface.get()));
    EXPECT_FALSE(pictures.putInto(*surface, c.picture, c.size, c.on)) << c.what;
    if (c.format != SDL_PIXELFORMAT_RGB565) {
      EXPECT_EQ(testing::firstDifference(*surface, *before), "") << c.what << ": nothing put";
    }
  }
}

// A real window (SDL's offscreen driver, software drawing): its first frame put straight, then
// the dot moved, then the window made taller, which shows rows of the backdrop the first frame
// never read. Each frame must be the very pixels of a fresh window of its size drawn through
// textures.
TEST_F(StraightBackdropTest, AWindowThatGrowsAfterItsFirstFrameShowsWhatAFreshWindowWould) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const PictureStore pictures(store, assets);
  Scene played = scene("images/field.svg");
  const auto readBack = [](SDL_Renderer* r, glm::vec2 pixels) {
    std::vector<Uint32> out(std::size_t(pixels.x) * std::size_t(pixels.y));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), int(pixels.x) * 4);
    return out;
  };
  const auto windowOf = [](glm::vec2 pixels) {
    return WindowHandle(SDL_CreateWindow("straight", 0, 0, int(pixels.x), int(pixels.y), SDL_WINDOW_RESIZABLE));
  };
  const auto fresh = [&](glm::vec2 size) {
    const WindowHandle window = windowOf(size);
    const RendererHandle target(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    Renderer drawing(target.get(), assets, {}, &pictures);
    drawing.draw(played, {}, size);
    return readBack(target.get(), size);
  };
  const auto outputSize = [](SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return glm::vec2(float(w), float(h));
  };

  const WindowHandle window = windowOf(kWindow);
  ASSERT_TRUE(window) << SDL_GetError();
  const RendererHandle target(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  ASSERT_TRUE(target) << SDL_GetError();
  Renderer drawing(target.get(), assets, {}, &pictures);
  drawing.putFirstBackdropStraight();
  drawing.plan(played, {}, kWindow);
  drawing.drawPlanned(drawing.changes());
  EXPECT_EQ(fieldTexture(drawing), nullptr) << "put straight into the window";
  EXPECT_EQ(readBack(target.get(), kWindow), fresh(kWindow)) << "the first frame";
  SDL_RenderPresent(target.get());
  drawing.finishBackdrop();

  played.objects().back()->setLocalPosition({-20, 5, 0});
  drawing.plan(played, {}, kWindow);
  const auto areas = drawing.changes();
  ASSERT_TRUE(areas && !areas->empty()) << "the second frame drawn where the dot was and is";
  drawing.drawPlanned(areas);
  EXPECT_EQ(readBack(target.get(), kWindow), fresh(kWindow)) << "the second frame";
  SDL_RenderPresent(target.get());

  SDL_SetWindowSize(window.get(), int(kTaller.x), int(kTaller.y));
  SDL_PumpEvents();
  ASSERT_EQ(outputSize(target.get()), kTaller);
  drawing.forgetDrawn();
  drawing.draw(played, {}, kTaller);
  EXPECT_EQ(readBack(target.get(), kTaller), fresh(kTaller)) << "the window grown";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The real title as the window plays it at 1920 x 1080, from the pictures the build prepared: its
// first frame put straight, then still until its logo pops up over the background (some 80 frames
// in), each frame drawn only where it changes; against every frame drawn whole through textures.
TEST(StraightBackdrop, TheTitleFrameByFrameIsTheTitleDrawnThroughTextures) {
  const fs::path source = FARM_SOURCE_DIR;
  const LogSink quiet = [](const std::string&) {};
  GameSession session({source / "data", source / "assets"}, quiet, {});
  const PictureStore prepared(FARM_PICTURES_DIR, source / "assets");
  ASSERT_FALSE(prepared.empty()) << "no pictures prepared in " << FARM_PICTURES_DIR;
  constexpr glm::vec2 kScreen{1920, 1080};
  HeadlessSystem system;
  GameOptions options;
  options.screenSize = kScreen;
  Game game(session.scenes(), session.ads(), system, options, quiet);
  ASSERT_NO_THROW(game.start("MAINSCENE"));
  WindowLike straight(kScreen), textured(kScreen);
  Renderer drawing(straight.sdl.get(), source / "assets", quiet, &prepared);
  Renderer whole(textured.sdl.get(), source / "assets", quiet, &prepared);
  drawing.putStraightInto(straight.pixels.get());
  drawing.putFirstBackdropStraight();
  int inPart = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    if (frame > 1) game.frame(1.0f / 60.0f);
    drawing.plan(game.scene(), game.particles().particles(), kScreen);
    const auto areas = drawing.changes();
    inPart += areas && !areas->empty();
    drawing.drawPlanned(areas);
    if (frame == 1) {
      EXPECT_EQ(drawing.itemsPutStraight(), 1u) << "the background put straight";
      EXPECT_EQ(drawing.textures().cache().largest("images/bg_title.svg").second, nullptr);
      drawing.finishBackdrop();
    }
    whole.draw(game.scene(), game.particles().particles(), kScreen);
    SDL_RenderFlush(straight.sdl.get());
    SDL_RenderFlush(textured.sdl.get());
    const std::string at = testing::firstDifference(*straight.pixels, *textured.pixels);
    ASSERT_EQ(at, "") << "frame " << frame << " differs at " << at;
    if (frame == 2) {
      EXPECT_TRUE(areas && areas->empty()) << "the second frame, still, draws nothing: the backdrop put and its "
                                              "texture are one to the frame's plan";
    }
  }
  EXPECT_GE(inPart, 20) << "frames drawn in part";
}

}  // namespace
}  // namespace farm
