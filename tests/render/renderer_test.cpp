// Golden pixels of a scene built in code, drawn offscreen with the software
// renderer at 1280 x 720 (6.4 pixels per world unit, world origin at the centre).
#include "frontend/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <SDL_image.h>

#include "frontend/offscreen_target.h"
#include "frontend/screen_view.h"
#include "render_test_assets.h"

namespace farm {
namespace {

// Draws small scenes into an offscreen target and checks single pixels against colours worked out
// beforehand. In most tests rect() puts coloured or textured rectangles on a shared stage, draw()
// renders the scene with its particles, and expectColour() turns a world point into a pixel and
// compares it within a tolerance. Tests that depend on exact pixel edges read the target directly.
// Other tests call coversTarget, ScreenView and TextureCache::bucketFor without drawing, and the
// last one follows the renderer's plan, changes and drawPlanned steps to see which areas are drawn
// again.
constexpr int kWidth = 1280, kHeight = 720;
constexpr Color32 kRed{220, 30, 30, 255};
constexpr Color32 kBlue{30, 60, 220, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
const Color32 kBackground{Renderer::kBackground.r, Renderer::kBackground.g, Renderer::kBackground.b, 255};

std::string show(Color32 c) {
  std::ostringstream s;
  // Channels go through int, since byte-wide values would be printed as characters.
  s << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
  return s.str();
}

// Compares red, green and blue only; the alpha of either colour has no effect.
bool near(Color32 a, Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Color32 fromSdl(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

class RendererTest : public ::testing::Test {
 protected:
  GameObject& rect(const std::string& name, glm::vec3 position, glm::vec2 size, Color32 color,
                   GameObject* parent = nullptr) {
    // Without a parent the object hangs on stage. With one, the position is relative to it, so an
    // icon at (0, 0, 0) lands in the middle of its button.
    GameObject& o = scene.create(name, parent ? parent : &stage);
    o.setLocalPosition(position);
    Image& image = o.addImage();
    image.size = size;
    image.setColor(color);
    return o;
  }
  void draw() { target.draw(scene, particles); }
  // The colour at a world point on the z = 0 plane.
  Color32 at(float x, float y) const {
    // The default camera puts x = -50 at 640 - 50 * 6.4 = 320; a fraction is cut off to pick the
    // pixel.
    const glm::vec2 p = ScreenView(scene.camera, {kWidth, kHeight}).toTarget({x, y, 0.0f});
    return target.pixel(int(p.x), int(p.y));
  }
  void expectColour(float x, float y, Color32 expected, const char* what, int tolerance = 3) {
    const Color32 actual = at(x, y);
    EXPECT_TRUE(near(actual, expected, tolerance))
        << what << " at (" << x << ", " << y << "): expected " << show(expected) << ", got " << show(actual);
  }

  // The order of these members matters: target reads assets.dir() and logs into log, and stage is
  // created in scene. Destruction runs backwards, so the folder is removed after the target is
  // gone.
  testing::RenderTestAssets assets;
  std::vector<std::string> log;
  OffscreenTarget target{kWidth, kHeight, assets.dir(), [this](const std::string& l) { log.push_back(l); }};
  Scene scene{"Golden"};
  GameObject& stage = scene.create("stage");
  std::vector<Particle> particles;
};

TEST_F(RendererTest, LastSiblingDrawsOnTop) {
  // Red spans x -55 to -25 and blue -45 to -15, so -35 lies in both and shows which was drawn
  // last.
  GameObject& red = rect("red", {-40, 0, 0}, {30, 30}, kRed);
  rect("blue", {-30, 0, 0}, {30, 30}, kBlue);
  draw();
  expectColour(-50, 0, kRed, "red alone");
  expectColour(-35, 0, kBlue, "overlap, blue is the later sibling");
  expectColour(-20, 0, kBlue, "blue alone");
  expectColour(-60, 0, kBackground, "left of both");

  red.setAsLastSibling();
  draw();
  expectColour(-35, 0, kRed, "overlap after red became the last sibling");
}

TEST_F(RendererTest, RotationScaleAndPivotTransformTheRectangle) {
  // Turned, the bar covers x 38 to 42 and y 0 to 40. Unturned it would cover x 20 to 60 and y 18
  // to 22, so (40, 35) and (55, 20) tell the two apart.
  rect("bar", {40, 20, 0}, {40, 4}, kWhite).setLocalEulerAngles({0, 0, 90});
  // With its pivot at the bottom left and a scale of 2, the 5-unit square covers (-90, 30) to
  // (-80, 40). The point (-81, 39) is reached only if both are applied.
  GameObject& corner = rect("corner", {-90, 30, 0}, {5, 5}, kBlue);
  corner.setLocalScale({2, 2, 1});
  corner.image()->pivot = {0, 0};
  draw();
  expectColour(40, 35, kWhite, "turned bar, along its new vertical length");
  expectColour(55, 20, kBackground, "where the unturned bar would reach");
  expectColour(-81, 39, kBlue, "scaled from its bottom-left pivot");
  expectColour(-92, 35, kBackground, "left of the pivot");
  expectColour(-85, 28, kBackground, "below the pivot");
}

TEST_F(RendererTest, HalfTurnAboutYMirrorsThePicture) {
  struct Case {
    const char* name;
    glm::vec3 rotation;
    SDL_Color left, right;
  };
  // Every row of the bitmap is the same, so a half turn about x, which flips top and bottom,
  // leaves left and right as they were. Both half turns show the picture's back, which must still
  // be drawn.
  const Case cases[] = {
      {"unturned", {0, 0, 0}, testing::kLeftGreen, testing::kRightYellow},
      {"180 about y", {0, 180, 0}, testing::kRightYellow, testing::kLeftGreen},
      {"180 about x", {180, 0, 0}, testing::kLeftGreen, testing::kRightYellow},
  };
  GameObject& picture = rect("picture", {0, -20, 0}, {40, 20}, kWhite);
  picture.image()->picture = "images/halves.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture.setLocalEulerAngles(c.rotation);
    draw();
    expectColour(-10, -20, fromSdl(c.left), "left half");
    expectColour(10, -20, fromSdl(c.right), "right half");
  }
  EXPECT_FALSE(target.renderer().placeholderDrawn());
}

TEST_F(RendererTest, ColourModulatesAndAlphaBlends) {
  rect("glass", {-70, -35, 0}, {10, 10}, {255, 255, 255, 128});
  // The picture spans x -60 to -40, so the point checked at -45 is in its yellow half: (250, 220,
  // 0) times (255, 0, 0) over 255 leaves (250, 0, 0).
  GameObject& tinted = rect("tinted", {-50, -35, 0}, {20, 10}, {255, 0, 0, 255});
  tinted.image()->picture = "images/halves.png";
  rect("invisible", {-30, -35, 0}, {10, 10}, {255, 255, 255, 0});
  draw();
  // White at alpha 128 lifts a background channel of 0 to 128 and leaves 255 as it is. The
  // division cuts off, hence the slightly wider tolerance below.
  auto blend = [](int bg) { return std::uint8_t(bg + (255 - bg) * 128 / 255); };
  expectColour(-70, -35, {blend(kBackground.r), blend(kBackground.g), blend(kBackground.b), 255},
               "white at alpha 128 over the background", 4);
  expectColour(-45, -35, {250, 0, 0, 255}, "yellow half tinted red keeps only red");
  expectColour(-30, -35, kBackground, "alpha 0");
}

TEST_F(RendererTest, AHeldButtonAndItsIconDrawAShadeDarker) {
  GameObject& button = rect("button", {-40, 0, 0}, {20, 20}, kWhite);
  rect("icon", {0, 0, 0}, {6, 6}, kRed, &button);
  rect("beside", {40, 0, 0}, {20, 20}, kWhite);
  // The shade is four fifths and reaches the held object's children: 255 becomes 204, and the
  // icon's 220 and 30 become 176 and 24. The button is probed at -47 because the icon covers -43
  // to -37.
  target.draw(scene, particles, std::nullopt, &button);
  expectColour(-47, 0, {204, 204, 204, 255}, "the held button");
  expectColour(-40, 0, {176, 24, 24, 255}, "the icon on it");
  expectColour(40, 0, kWhite, "a button not held");
}

TEST_F(RendererTest, ADisabledButtonAndItsIconDrawInItsTint) {
  GameObject& off = rect("off", {-40, 0, 0}, {20, 20}, kWhite);
  off.addButton().setEnabled(false);
  // The tint multiplies each channel, the child's too: the icon's red 220 * 128 / 255 gives 110,
  // and its 30 gives 15.
  off.button()->disabledTint = {128, 128, 128, 255};
  rect("icon", {0, 0, 0}, {6, 6}, kRed, &off);
  GameObject& on = rect("on", {0, 0, 0}, {20, 20}, kWhite);
  on.addButton().disabledTint = {128, 128, 128, 255};
  GameObject& plain = rect("plain", {40, 0, 0}, {20, 20}, kWhite);
  plain.addButton().setEnabled(false);
  draw();
  expectColour(-47, 0, {128, 128, 128, 255}, "the disabled button");
  expectColour(-40, 0, {110, 15, 15, 255}, "the icon on it");
  expectColour(-7, 0, kWhite, "an enabled button keeps its colours");
  expectColour(40, 0, kWhite, "a disabled button without a tint looks the same");
  on.button()->setEnabled(false);
  draw();
  expectColour(-7, 0, {128, 128, 128, 255}, "tinted the frame it is disabled");
}

TEST_F(RendererTest, InactiveObjectsAndDisabledImagesAreNotDrawn) {
  rect("off", {70, -35, 0}, {10, 10}, kRed).setActive(false);
  // Only the image is switched off here; the object itself stays active.
  rect("disabled", {80, 40, 0}, {10, 10}, kRed).image()->setEnabled(false);
  GameObject& parent = scene.create("parent", &stage);
  parent.setActive(false);
  // The child is active itself, so only its parent's state can keep it from being drawn.
  rect("child of off", {-80, -40, 0}, {10, 10}, kRed, &parent);
  draw();
  expectColour(70, -35, kBackground, "inactive object");
  expectColour(80, 40, kBackground, "disabled image");
  expectColour(-80, -40, kBackground, "child of an inactive parent");
}

TEST_F(RendererTest, AnOpaqueBackdropSkipsTheClearOnlyWhileItCoversTheWholeScreen) {
  // 200 x 112.5 units fill the 1280 x 720 target; the clear is left out under it.
  GameObject& backdrop = rect("backdrop", {0, 0, 0}, {210, 120}, kWhite);
  backdrop.image()->picture = "images/halves.png";
  draw();
  expectColour(-90, 50, fromSdl(testing::kLeftGreen), "covered: the backdrop's left half");
  // Moved, it spans x 45 to 255 and leaves -90 bare. If the clear were still skipped, the green of
  // the first draw would remain there.
  backdrop.setLocalPosition({150, 0, 0});
  draw();
  expectColour(-90, 50, kBackground, "bare again: cleared, not the last frame's picture");
  backdrop.setLocalPosition({0, 0, 0});
  // It covers the whole screen again but is no longer opaque, so the clear is needed: otherwise
  // the blend would mix with whatever the last frame left.
  backdrop.image()->setColor({255, 255, 255, 128});
  draw();
  // The difference is a signed int, so fg may lie below bg: 200 over 0 and 0 over 200 both give
  // 100.
  auto half = [](int bg, int fg) { return std::uint8_t(bg + (fg - bg) * 128 / 255); };
  expectColour(-90, 50,
               {half(kBackground.r, testing::kLeftGreen.r), half(kBackground.g, testing::kLeftGreen.g),
                half(kBackground.b, testing::kLeftGreen.b), 255},
               "faded: blended over a cleared screen", 4);
}

TEST_F(RendererTest, APictureAHairSmallerThanItsTextureIsDrawnAtItsOwnSize) {
  // 9.97 units are 63.8 pixels: the 64-pixel bitmap is copied whole, not scaled to 63.
  GameObject& picture = rect("picture", {0, 0, 0}, {9.97f, 4.98f}, kWhite);
  picture.image()->picture = "images/halves.png";
  draw();
  // The corner comes to (608.096, 344.064), cut off to (608, 344). The picture should then fill
  // columns 608 to 671 and rows 344 to 375; scaled down to 63 wide it would miss column 671.
  const int left = int(640.0f - 9.97f * 6.4f / 2.0f), top = int(360.0f - 4.98f * 6.4f / 2.0f);
  EXPECT_TRUE(near(target.pixel(left + 63, top + 10), fromSdl(testing::kRightYellow))) << "its last column";
  EXPECT_TRUE(near(target.pixel(left + 64, top + 10), kBackground)) << "and no further";
  EXPECT_TRUE(near(target.pixel(left + 10, top + 31), fromSdl(testing::kLeftGreen))) << "its last row";
}

// The software renderer draws a picture mirrored left to right from a mirrored copy, made once:
// on the very pixels the unturned picture takes, its columns in the other order.
TEST_F(RendererTest, AMirroredPictureTakesThePixelsOfTheUnturnedOneFromACopyMadeOnce) {
  GameObject& picture = rect("picture", {0, 0, 0}, {9.97f, 4.98f}, kWhite);
  picture.image()->picture = "images/halves.png";
  picture.setLocalEulerAngles({0, 180, 0});
  const int left = int(640.0f - 9.97f * 6.4f / 2.0f), top = int(360.0f - 4.98f * 6.4f / 2.0f);
  struct Column {
    int x;
    Color32 colour;
    const char* what;
  };
  // With left at 608, yellow should take columns 608 to 639 and green 640 to 671, with background
  // at 607 and 672. A mirror shifted by a single pixel fails at one of these edges.
  const Column columns[] = {
      {left - 1, kBackground, "left of it"},
      {left, fromSdl(testing::kRightYellow), "its first column, the last of the picture"},
      {left + 31, fromSdl(testing::kRightYellow), "the right half's first column"},
      {left + 32, fromSdl(testing::kLeftGreen), "the left half's last column"},
      {left + 63, fromSdl(testing::kLeftGreen), "its last column, the first of the picture"},
      {left + 64, kBackground, "right of it"},
  };
  draw();
  // Read after the first draw, when both the picture and its mirrored copy have been made, so that
  // a rise during the second draw means something was made again.
  const std::size_t made = target.renderer().textures().made();
  draw();
  EXPECT_EQ(target.renderer().textures().made(), made) << "the mirror is kept";
  for (const Column& c : columns) EXPECT_TRUE(near(target.pixel(c.x, top + 10), c.colour)) << c.what << " at x " << c.x;
  EXPECT_TRUE(near(target.pixel(left + 10, top + 31), fromSdl(testing::kRightYellow))) << "its last row";
  EXPECT_TRUE(near(target.pixel(left + 10, top + 32), kBackground)) << "and no further";
}

TEST(CoversTarget, OnlyAnUprightQuadOverEveryPixel) {
  constexpr glm::vec2 kPixels{1280, 720};
  struct Case {
    const char* name;
    std::array<glm::vec2, 4> corners;
    bool covers;
  };
  // Edges lying right on the target's border count as covering, and the corners may start anywhere
  // and run either way round. The last quad's bounding box, x -5 to 1300 and y -20 to 740, would
  // cover the target, but its slanted left edge leaves a corner bare, so the box alone cannot
  // decide.
  const Case cases[] = {
      {"exactly the target", {{{0, 720}, {1280, 720}, {1280, 0}, {0, 0}}}, true},
      {"larger, mirrored", {{{1400, -20}, {-30, -20}, {-30, 800}, {1400, 800}}}, true},
      {"a quarter turn", {{{1280, 720}, {1280, 0}, {0, 0}, {0, 720}}}, true},
      {"a pixel short on the right", {{{0, 720}, {1279, 720}, {1279, 0}, {0, 0}}}, false},
      {"turned a little", {{{-5, 740}, {1290, 725}, {1300, -20}, {5, -10}}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(coversTarget(c.corners, kPixels), c.covers) << c.name;
}

TEST_F(RendererTest, ParticlesDrawOverImagesWithTheirAlpha) {
  rect("floor", {0, 40, 0}, {60, 20}, kBlue);
  Particle solid;
  solid.position = {-10, 40, 0};
  solid.size = 6;
  solid.color = kRed;
  Particle faded = solid;
  faded.position = {10, 40, 0};
  // The copied colour keeps its own alpha of 255, so only the particle's separate alpha can hide
  // it.
  faded.alpha = 0;
  particles = {solid, faded};
  draw();
  expectColour(-10, 40, kRed, "particle over the image");
  expectColour(10, 40, kBlue, "fully faded particle");
}

TEST_F(RendererTest, MissingAndBrokenPicturesShowThePlaceholderAndLogOnce) {
  for (const char* picture : {"images/none_such.svg", "images/broken.png", "images/none_such.png"}) {
    SCOPED_TRACE(picture);
    log.clear();
    // The assignment replaces the scene that held stage, so the prop is created straight in the
    // new scene and not through rect().
    scene = Scene("Faults");
    GameObject& o = scene.create("prop");
    Image& image = o.addImage();
    image.picture = picture;
    image.size = {40, 40};
    // The target is shared by all three pictures, so without this the flag set by the first would
    // still count for the next.
    target.renderer().textures().resetPlaceholderFlag();
    // Three frames and one log line mean that a failed load is remembered, not tried and reported
    // again at each draw.
    for (int frame = 0; frame < 3; ++frame) target.draw(scene, particles);
    EXPECT_TRUE(target.renderer().placeholderDrawn());
    ASSERT_EQ(log.size(), 1u) << "one line per picture, got " << log.size();
    EXPECT_NE(log[0].find(std::string("picture '") + picture + "' could not be loaded: "), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("(showing a placeholder)"), std::string::npos) << log[0];
    // The wider tolerance makes this check stricter, as the pixel must differ from the background
    // by more than 10 in at least one channel.
    EXPECT_FALSE(near(at(0, 0), kBackground, 10)) << "the placeholder must be visible";
  }
}

TEST_F(RendererTest, AdvertCardCoversTheScreen) {
  rect("everything", {0, 0, 0}, {200, 112.5f}, kBlue);
  target.draw(scene, particles, std::string("Demo advert"));
  // Blue fills the whole screen at 220, so below 110 here means at least half of its light is
  // taken away.
  const Color32 shade = target.pixel(10, 10);
  EXPECT_LT(shade.b, kBlue.b / 2) << "outside the card the scene is dimmed, got " << show(shade);
  const Color32 face = target.pixel(kWidth * 0.2f, kHeight * 0.3f);
  EXPECT_TRUE(near(face, {255, 248, 225, 255})) << "card face, got " << show(face);
}

TEST(ScreenView, WholeSceneAreaShowsOnEveryAspect) {
  const CameraSettings camera;
  // The area is 200 by 112.5 units, or 16 to 9. At 1280 x 800 the width sets 6.4 pixels a unit,
  // making the area 720 high with 40 spare above and below; at 2400 x 1080 the height sets 9.6,
  // making it 1920 wide with 240 spare on each side.
  for (glm::vec2 pixels : {glm::vec2{1920, 1080}, {1280, 800}, {2400, 1080}, {1080, 1920}, {1280, 720}}) {
    SCOPED_TRACE(::testing::Message() << pixels.x << "x" << pixels.y);
    const ScreenView view(camera, pixels);
    const glm::vec2 lo = view.toScreen({-100, -56.25f, 0}), hi = view.toScreen({100, 56.25f, 0});
    EXPECT_GE(lo.x, -0.01f);
    EXPECT_GE(lo.y, -0.01f);
    EXPECT_LE(hi.x, pixels.x + 0.01f);
    EXPECT_LE(hi.y, pixels.y + 0.01f);
    EXPECT_TRUE(std::abs(hi.x - lo.x - pixels.x) < 0.01f || std::abs(hi.y - lo.y - pixels.y) < 0.01f)
        << "the area fills one axis exactly";
    const glm::vec2 centre = view.toScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, pixels.x / 2, 0.01f);
    EXPECT_NEAR(centre.y, pixels.y / 2, 0.01f);
  }
}

TEST(TextureCache, BucketsArePowersOfTwoThenSteps256WithinLimitsForgivingFloatRounding) {
  struct Case {
    float pixels;
    int bucket;
  };
  // Up to 1024 the next power of two is taken, so 300 gives 512; beyond it the next multiple of
  // 256, so 1025 gives 1280 and not 2048. The results stay within 16 and 4096. 2560.0002f is the
  // next float above 2560 and must not cost a whole step, while 2560.6 is a real excess and goes
  // to 2816.
  for (Case c : {Case{0, 16},
                 {1, 16},
                 {16, 16},
                 {17, 32},
                 {300, 512},
                 {1024, 1024},
                 {1025, 1280},
                 {1920, 2048},
                 {2049, 2304},
                 {2560, 2560},
                 {2560.0002f, 2560},
                 {2560.6f, 2816},
                 {4095, 4096},
                 {9000, 4096}})
    EXPECT_EQ(TextureCache::bucketFor(c.pixels), c.bucket) << "for " << c.pixels << " pixels";
}

// A picture drawn in patches touches only its patches that are not clear: moving, it is drawn
// again there alone, not over its clear margins.
TEST_F(RendererTest, AMovingPictureIsDrawnAgainOnlyWhereItShows) {
  SurfaceHandle dot(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(dot);
  SDL_FillRect(dot.get(), nullptr, SDL_MapRGBA(dot->format, 0, 0, 0, 0));
  // With the picture's corner at (608, 328), this square shows at (624, 344), 16 pixels each way.
  const SDL_Rect shows{16, 16, 16, 16};
  SDL_FillRect(dot.get(), &shows, SDL_MapRGBA(dot->format, 220, 30, 30, 255));
  ASSERT_EQ(IMG_SavePNG(dot.get(), (assets.dir() / "images/dot.png").string().c_str()), 0);
  // 10 units are the picture's own 64 pixels: at the centre it lands on (608, 328).
  GameObject& picture = rect("dot", {0, 0, 0}, {10, 10}, kWhite);
  picture.image()->picture = "images/dot.png";
  draw();
  Renderer& renderer = target.renderer();
  struct Move {
    const char* what;
    glm::vec3 to;
    const char* areas;
  };
  // The first move takes the square from x 624 to 628, so old and new together span 624 to 643, 20
  // pixels wide. The second puts the offset at 0.677 * 6.4 = 4.33 pixels, which still falls on
  // whole pixel 4, so nothing needs drawing.
  const Move moves[] = {
      {"4 px right: the square it shows, where it was and is", {0.625f, 0, 0}, "(624 344 20 16)"},
      {"a third of a pixel further: the same whole pixels", {0.677f, 0, 0}, ""},
  };
  for (const Move& m : moves) {
    picture.setLocalPosition(m.to);
    // Each move is measured from the one before: a comparison still held against the first draw
    // would list the 20 by 16 area again for the second move.
    renderer.plan(scene, particles, {kWidth, kHeight});
    const auto areas = renderer.changes();
    // An empty list is still a value and passes here; it means that no area changed.
    ASSERT_TRUE(areas) << m.what;
    std::ostringstream shown;
    for (const SDL_Rect& r : *areas) shown << "(" << r.x << " " << r.y << " " << r.w << " " << r.h << ")";
    EXPECT_EQ(shown.str(), m.areas) << m.what;
    renderer.drawPlanned(areas);
  }
}

}  // namespace
}  // namespace farm
