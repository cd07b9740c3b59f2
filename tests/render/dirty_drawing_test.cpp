// Drawing only what changed gives the very pixels drawing everything gives: real scenes played
// frame by frame through their animations, particles and a drag, drawn into two targets, one
// whole each frame and one in the changed areas only, and compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/offscreen_target.h"
#include "frontend/screen_view.h"
#include "pixel_difference.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
// As the window draws them: the pictures the build prepared for this size.
const std::filesystem::path kPictures = FARM_PICTURES_DIR;
constexpr int kWidth = 1280, kHeight = 720;

struct Play {
  const char* scene;
  int frames;
  const char* dragged = nullptr;  // dragged from frame 20 to 50 onto `onto`, let go at 55
  const char* onto = nullptr;
};

// The fish swim; the title's logo pops up; a cow is led to the washing place and grows; a hen
// is put on a nest.
const Play kPlays[]{
    {"FishingScene", 90},
    {"MAINSCENE", 90},
    {"CowScene", 100, "cow", "point"},
    {"HenScene", 200, "hen1", "nest5"},  // her egg falls from the nest and breaks
};

TEST(DirtyDrawing, ChangedAreasGiveThePixelsOfAWholeFrame) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  const PictureStore prepared(kPictures, kSource / "assets");
  ASSERT_FALSE(prepared.empty()) << "no pictures prepared in " << kPictures;
  for (const Play& play : kPlays) {
    SCOPED_TRACE(play.scene);
    HeadlessSystem system;
    GameOptions options;
    options.screenSize = {kWidth, kHeight};
    Game game(session.scenes(), session.ads(), system, options, quiet);
    ASSERT_NO_THROW(game.start(play.scene));
    OffscreenTarget whole(kWidth, kHeight, kSource / "assets", quiet, &prepared);
    OffscreenTarget changed(kWidth, kHeight, kSource / "assets", quiet, &prepared);
    glm::vec2 from{0}, to{0};
    if (play.dragged) {
      const ScreenView view(game.scene().camera, {kWidth, kHeight});
      // The first of that name, as a scenario's #1.
      const auto dragged = game.scene().findAll(play.dragged), onto = game.scene().findAll(play.onto);
      ASSERT_TRUE(!dragged.empty() && !onto.empty());
      from = view.toScreen(dragged.front()->position());
      to = view.toScreen(onto.front()->position());
    }
    int partial = 0, unchanged = 0;
    for (int frame = 0; frame < play.frames; ++frame) {
      if (play.dragged && frame == 20) game.pointerDown(from);
      if (play.dragged && frame > 20 && frame <= 50) game.pointerMove(from + (to - from) * (float(frame - 20) / 30.0f));
      if (play.dragged && frame == 55) game.pointerUp(to);
      game.frame(1.0f / 60.0f);
      // Both with every picture made, as the window shows a scene only once they are.
      whole.renderer().textures().finishPending();
      changed.renderer().textures().finishPending();
      whole.draw(game.scene(), game.particles().particles());
      Renderer& renderer = changed.renderer();
      renderer.plan(game.scene(), game.particles().particles(), {kWidth, kHeight});
      const auto areas = renderer.changes();
      partial += areas && !areas->empty();
      unchanged += areas && areas->empty();
      renderer.drawPlanned(areas);
      const std::string at = testing::firstDifference(*whole.surface(), *changed.surface());
      ASSERT_EQ(at, "") << "frame " << frame << " differs at " << at;
    }
    // A frame that makes a new texture is drawn whole, so the title's growing logo leaves ten.
    EXPECT_GE(partial, 8) << "frames drawn in part; " << unchanged << " unchanged";
  }
}

// A software renderer on an xRGB8888 surface, the window's format, and a Renderer on it.
struct WindowLikeTarget {
  SurfaceHandle pixels{SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888)};
  RendererHandle sdl{pixels ? SDL_CreateSoftwareRenderer(pixels.get()) : nullptr};
  std::optional<Renderer> renderer;

  WindowLikeTarget(const PictureStore& prepared, bool straight) {
    if (!sdl) return;
    renderer.emplace(
        sdl.get(), kSource / "assets", [](const std::string&) {}, &prepared);
    if (straight) renderer->putStraightInto(pixels.get());
  }
};

// The same with the changed areas' pictures put straight into the target's pixels where they can
// be: the very bytes SDL leaves drawing the whole frame, the unused byte included.
TEST(DirtyDrawing, AreasPutStraightGiveThePixelsOfAWholeFrame) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  const PictureStore prepared(kPictures, kSource / "assets");
  ASSERT_FALSE(prepared.empty()) << "no pictures prepared in " << kPictures;
  for (const Play& play : {kPlays[0], kPlays[2]}) {
    SCOPED_TRACE(play.scene);
    HeadlessSystem system;
    GameOptions options;
    options.screenSize = {kWidth, kHeight};
    Game game(session.scenes(), session.ads(), system, options, quiet);
    ASSERT_NO_THROW(game.start(play.scene));
    WindowLikeTarget whole(prepared, false), changed(prepared, true);
    ASSERT_TRUE(whole.renderer && changed.renderer) << SDL_GetError();
    glm::vec2 from{0}, to{0};
    if (play.dragged) {
      const ScreenView view(game.scene().camera, {kWidth, kHeight});
      from = view.toScreen(game.scene().findAll(play.dragged).front()->position());
      to = view.toScreen(game.scene().findAll(play.onto).front()->position());
    }
    for (int frame = 0; frame < play.frames; ++frame) {
      if (play.dragged && frame == 20) game.pointerDown(from);
      if (play.dragged && frame > 20 && frame <= 50) game.pointerMove(from + (to - from) * (float(frame - 20) / 30.0f));
      if (play.dragged && frame == 55) game.pointerUp(to);
      game.frame(1.0f / 60.0f);
      whole.renderer->textures().finishPending();
      changed.renderer->textures().finishPending();
      whole.renderer->draw(game.scene(), game.particles().particles(), {kWidth, kHeight});
      Renderer& renderer = *changed.renderer;
      renderer.plan(game.scene(), game.particles().particles(), {kWidth, kHeight});
      renderer.drawPlanned(renderer.changes());
      SDL_RenderFlush(whole.sdl.get());
      SDL_RenderFlush(changed.sdl.get());
      const std::string at = testing::firstDifference(*whole.pixels, *changed.pixels);
      ASSERT_EQ(at, "") << "frame " << frame << " differs at " << at;
    }
    EXPECT_GT(changed.renderer->itemsPutStraight(), std::size_t(play.frames)) << "pictures put straight";
  }
}

}  // namespace
}  // namespace farm
