// Changed areas put straight into the target's pixels must leave the bytes SDL leaves: random
// pictures (see-through, drawn in patches, opaque; some faded or tinted, which SDL still draws,
// in between) moved about a random backdrop and over the target's edges, each frame drawn in its
// changed areas by two renderers, one through SDL only, and compared byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <SDL_image.h>

#include "frontend/renderer.h"
#include "render_test_assets.h"
#include "pixel_difference.h"

namespace farm {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // 1 world unit = 1.6 pixels
constexpr float kPixelsPerUnit = 1.6f;

enum class Look { Noise, Round, Solid };

struct Picture {
  const char* file;
  int w, h;
  Look look;
};

// A picture whose every pixel differs from its neighbours: one taken from the wrong place, or
// blended by other arithmetic, shows.
const Picture kPictures[]{
    {"images/backdrop.png", kWidth, kHeight, Look::Solid},
    {"images/noise.png", 37, 23, Look::Noise},  // see-through anywhere: blended whole
    {"images/round.png", 96, 80, Look::Round},  // clear corners, a solid middle: in patches
    {"images/solid.png", 50, 30, Look::Solid},  // opaque: copied
    {"images/round2.png", 70, 90, Look::Round},
};

Uint8 alphaAt(const Picture& p, int x, int y, std::mt19937& random) {
  if (p.look == Look::Solid) return 255;
  if (p.look == Look::Noise) return Uint8(random() % 4 == 0 ? (random() % 2) * 255 : random() % 256);
  const float dx = (x + 0.5f) / p.w * 2 - 1, dy = (y + 0.5f) / p.h * 2 - 1, r = std::sqrt(dx * dx + dy * dy);
  return r > 1 ? 0 : r < 0.8f ? 255 : Uint8(random() % 256);
}

void writePicture(const std::filesystem::path& dir, const Picture& p, std::mt19937& random) {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(s);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      auto* at = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
      *at = (random() & 0x00ffffffu) | (Uint32(alphaAt(p, x, y, random)) << 24);
    }
  ASSERT_EQ(IMG_SavePNG(s.get(), (dir / p.file).string().c_str()), 0) << SDL_GetError();
}

// The pictures on the backdrop: at their own size, squeezed and stretched as a turning fish is,
// mirrored; a faded and a tinted one SDL has to draw.
struct Stage {
  Scene scene{"Stage"};
  std::vector<GameObject*> moving;

  Stage() {
    add(kPictures[0]);
    for (int i = 1; i < int(std::size(kPictures)); ++i) moving.push_back(&add(kPictures[i]));
    moving.push_back(&add(kPictures[2], {255, 255, 255, 180}));
    moving.push_back(&add(kPictures[1], {200, 120, 255, 255}));
    moving.push_back(&add(kPictures[2], {255, 255, 255, 255}, {0.37f, 0.93f}));
    moving.push_back(&add(kPictures[4], {255, 255, 255, 255}, {1.21f, 1.0f}));
    moving.push_back(&add(kPictures[1], {255, 255, 255, 255}, {0.8f, 1.3f}));
    moving.push_back(&add(kPictures[3], {255, 255, 255, 255}, {0.6f, 1.0f}));  // opaque: SDL stretches it
    moving.push_back(&add(kPictures[2], {255, 255, 255, 255}, {0.71f, 1.0f}, true));
    moving.push_back(&add(kPictures[4], {255, 255, 255, 255}, {1.0f, 1.0f}, true));
  }
  GameObject& add(const Picture& p, Color32 color = {255, 255, 255, 255}, glm::vec2 scale = {1, 1},
                  bool mirrored = false) {
    GameObject& object = scene.create(p.file);
    if (mirrored) object.setLocalEulerAngles({0, 180, 0});
    Image& image = object.addImage();
    image.picture = p.file;
    image.size = glm::vec2{float(p.w) / kPixelsPerUnit, float(p.h) / kPixelsPerUnit} * scale;
    image.setColor(color);
    return object;
  }
};

// A software renderer and a Renderer on it: in a window of the offscreen driver, whose pixels
// are xRGB8888 as under X and where opaque pictures are kept in that format, or on a plain
// xRGB8888 surface, where they are kept as ARGB8888.
struct Drawing {
  WindowHandle window;
  SurfaceHandle surface;
  SDL_Surface* pixels = nullptr;
  RendererHandle sdl;
  std::optional<Renderer> renderer;

  Drawing(const std::filesystem::path& assets, bool inWindow, bool straight) {
    if (inWindow) {
      window.reset(SDL_CreateWindow("straight", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN));
      sdl.reset(window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE) : nullptr);
      pixels = window ? SDL_GetWindowSurface(window.get()) : nullptr;
    } else {
      surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
      sdl.reset(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
      pixels = surface.get();
    }
    if (!sdl || !pixels) return;
    renderer.emplace(sdl.get(), assets);
    if (!inWindow || !straight) renderer->putStraightInto(straight ? pixels : nullptr);
  }
  void draw(const Scene& scene) {
    renderer->plan(scene, {}, {kWidth, kHeight});
    renderer->drawPlanned(renderer->changes());
    SDL_RenderFlush(sdl.get());
  }
};

TEST(StraightDrawing, LeavesTheBytesSdlLeavesInEveryChangedArea) {
  testing::RenderTestAssets assets;
  std::mt19937 random(1226);
  for (const Picture& p : kPictures) writePicture(assets.dir(), p, random);
  for (const bool inWindow : {true, false}) {
    SCOPED_TRACE(inWindow ? "in a window" : "on a surface");
    Stage stage;
    Drawing straight(assets.dir(), inWindow, true), bySdl(assets.dir(), inWindow, false);
    ASSERT_TRUE(straight.renderer && bySdl.renderer) << SDL_GetError();
    ASSERT_EQ(straight.pixels->format->format, Uint32(SDL_PIXELFORMAT_RGB888));
    // Anywhere from wholly inside to half over an edge, and off the pixel grid.
    std::uniform_real_distribution<float> across(-120, 120), up(-70, 70);
    for (GameObject* o : stage.moving) o->setLocalPosition({across(random), up(random), 0});
    int putFrames = 0;
    for (int frame = 0; frame < 120; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      // One or two pictures a frame, so the frame is drawn in areas, not whole.
      for (int moved = 0; moved < 1 + frame % 2; ++moved) {
        GameObject* o = stage.moving[random() % stage.moving.size()];
        const bool jump = random() % 4 == 0;
        const glm::vec3 step = jump ? glm::vec3{across(random), up(random), 0} - o->position()
                                    : glm::vec3{float(int(random() % 21) - 10) * 0.7f,
                                                float(int(random() % 13) - 6) * 0.9f, 0};
        o->setLocalPosition(o->position() + step);
      }
      const std::size_t before = straight.renderer->itemsPutStraight();
      straight.draw(stage.scene);
      bySdl.draw(stage.scene);
      putFrames += straight.renderer->itemsPutStraight() > before;
      ASSERT_EQ(testing::firstDifference(*straight.pixels, *bySdl.pixels), "");
    }
    EXPECT_GE(putFrames, 60) << "frames where some picture was put straight";
    EXPECT_EQ(bySdl.renderer->itemsPutStraight(), 0u);
  }
}

}  // namespace
}  // namespace farm
