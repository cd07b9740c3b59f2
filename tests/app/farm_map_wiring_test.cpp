// The farm map's toys as its scene data wires them: each toy button shakes its own picture
// and bursts its own leaves, nobody else's, and every shake waits switched off until pressed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/scenario_context.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kFrame = 1.0f / 60.0f;

// In the order of the map's arrays: `tree` 0 to 2, then `leaf` 0 to 7; the bursting ones
// are `particle` 0 to 6 in the same order.
struct Toy {
  const char* button;
  bool bursts;
};
const Toy kToys[] = {{"tree1", true},  {"tree2", true},       {"tree3", true},    {"leaf1", true},
                     {"leaf2", true},  {"leaf3", true},       {"leaf4", true},    {"leaf5", false},
                     {"leaf6", false}, {"crow scare", false}, {"well btn", false}};

class FarmMapWiring : public ::testing::Test {
 protected:
  FarmMapWiring() : session({kSource / "data", kSource / "assets"}, quiet, {}) {}

  // Loads the map and runs one frame, so the tests look at a scene that has been updated and not
  // merely loaded.
  std::unique_ptr<Game> startMap() {
    auto game = std::make_unique<Game>(session.scenes(), session.ads(), system, GameOptions{}, quiet);
    game->start(scenes::kFarmMap);
    game->frame(kFrame);
    return game;
  }
  static void tap(Game& game, const GameObject& o) {
    // The pointer works in screen coordinates, so the object's centre is projected through the
    // game's own camera first.
    const glm::vec3 s = game.camera().worldToScreen(visibleCentre(o));
    game.pointerDown({s.x, s.y});
    // A frame follows each half of the tap, so the game sees the press and the release as separate
    // steps.
    game.frame(kFrame);
    game.pointerUp({s.x, s.y});
    game.frame(kFrame);
  }
  // The pointers belong to the game's scene, so they must not be used after that game is gone.
  static std::vector<const GameObject*> each(Game& game, bool (*has)(const GameObject&)) {
    std::vector<const GameObject*> out;
    game.scene().forEachInHierarchy([&](GameObject& o) {
      if (has(o)) out.push_back(&o);
    });
    return out;
  }
  static bool animated(const GameObject& o) { return o.animator() != nullptr; }
  static bool bursting(const GameObject& o) { return o.particles() != nullptr; }

  // Declared before session, whose constructor takes it: members are initialised in order of
  // declaration.
  const LogSink quiet = [](const std::string&) {};
  GameSession session;
  HeadlessSystem system;
};

TEST_F(FarmMapWiring, EveryToyStartsStill) {
  auto game = startMap();
  int toys = 0;
  for (const GameObject* o : each(*game, animated)) {
    ++toys;
    EXPECT_FALSE(o->animator()->enabled()) << o->path() << " moves before it is pressed";
  }
  // Keeps the loop above from passing on an empty list: 3 + 6 + 1 + 1 = 11. More animated objects
  // are allowed, but they must be still too.
  EXPECT_GE(toys, 11) << "three trees, six leaves, the crow scare and the well";
}

TEST_F(FarmMapWiring, EachToyShakesItselfAndBurstsItsOwnLeaves) {
  for (const Toy& toy : kToys) {
    SCOPED_TRACE(toy.button);
    // A fresh game for each toy, so nothing left running by the toy before is counted here.
    auto game = startMap();
    const GameObject* pressed = game->scene().find(toy.button);
    ASSERT_NE(pressed, nullptr);
    std::map<const GameObject*, int> before;
    // Counts are taken before the tap, so a burst already played by then is not credited to it.
    for (const GameObject* o : each(*game, bursting)) before[o] = o->particles()->timesPlayed();

    tap(*game, *pressed);

    // Only the animator on the pressed object itself may be on. The tap takes two frames, about
    // 0.03 s, so even the shortest shake of 0.4 s has not ended yet.
    for (const GameObject* o : each(*game, animated)) EXPECT_EQ(o->animator()->enabled(), o == pressed) << o->path();
    int bursts = 0;
    for (const GameObject* o : each(*game, bursting)) {
      const bool played = o->particles()->timesPlayed() > before[o];
      if (played) ++bursts;
      // An emitter that stayed quiet passes; one that played must lie within the pressed button.
      EXPECT_TRUE(!played || o->isWithin(*pressed)) << o->path() << " bursts for " << toy.button;
    }
    // The check above also passes when nothing plays, so this count catches a missing burst:
    // "tree1" must give 1 and "leaf5" 0.
    EXPECT_EQ(bursts, toy.bursts ? 1 : 0);
  }
}

}  // namespace
}  // namespace farm
