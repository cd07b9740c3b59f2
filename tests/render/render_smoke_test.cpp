// Every scene file the game has, loaded with its real scripts and drawn a few
// frames offscreen: the picture must have something in it and no placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "frontend/offscreen_target.h"

namespace farm {
namespace {

// Starts every scene the session's loader names, runs three frames of a sixtieth of a second and
// samples the last picture. One session and one target serve all the scenes, while the game, its
// system and its options are made anew for each. The log and the placeholder flag are therefore
// reset per scene, so that a fault is reported under the scene that caused it. countColours then
// tells a real picture from a blank or nearly blank one.
const std::filesystem::path kSource = FARM_SOURCE_DIR;

struct ColourCount {
  std::size_t distinct = 0;
  double commonest = 0.0;  // share of the samples that have the commonest colour
};

ColourCount countColours(const OffscreenTarget& target) {
  std::map<std::uint32_t, int> seen;
  int samples = 0;
  // At 1280 x 720 this takes 64 columns by 36 rows, 2304 samples. The target must be more than 5
  // pixels each way, or the share below divides by zero.
  for (int y = 5; y < target.height(); y += 20)
    for (int x = 5; x < target.width(); x += 20, ++samples) {
      const Color32 c = target.pixel(x, y);
      ++seen[(std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b];
    }
  int most = 0;
  for (const auto& [colour, n] : seen) most = std::max(most, n);
  return {seen.size(), double(most) / samples};
}

TEST(RenderSmoke, EverySceneDrawsWithoutPlaceholders) {
  std::vector<std::string> log;
  const LogSink sink = [&log](const std::string& line) { log.push_back(line); };
  GameSession session({kSource / "data", kSource / "assets"}, sink, {});
  const auto names = session.loader().sceneNames();
  ASSERT_FALSE(names.empty()) << "no scene files under data/scenes";
  OffscreenTarget target(1280, 720, kSource / "assets", sink);

  for (const std::string& name : names) {
    SCOPED_TRACE("scene " + name);
    log.clear();
    HeadlessSystem system;
    GameOptions options;
    options.screenSize = {1280, 720};
    Game game(session.scenes(), session.ads(), system, options, sink);
    game.addListener(target.renderer());
    ASSERT_NO_THROW(game.start(name));
    target.renderer().textures().resetPlaceholderFlag();
    for (int frame = 0; frame < 3; ++frame) {
      game.frame(1.0f / 60.0f);
      target.draw(game.scene(), game.particles().particles());
    }
    const ColourCount colours = countColours(target);
    EXPECT_GE(colours.distinct, 12u) << "a drawn scene has many colours";
    EXPECT_LT(colours.commonest, 0.9) << "one colour covers " << colours.commonest * 100 << "% of the picture";
    EXPECT_FALSE(target.renderer().placeholderDrawn()) << "a picture fell back to the placeholder";
    // Any line logged since the clear fails the scene, whatever it says.
    for (const auto& line : log) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace farm
