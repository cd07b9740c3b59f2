// The random player: the same seed plays the same game, and a breach ends the run
// with the seed, the event and the scene.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "app/monkey.h"
#include "app/stage_fixture.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

struct Played {
  int code;
  std::string out, err;
};

Played play(const GamePaths& paths, MonkeyOptions options) {
  GameSession session(paths, {}, [](const std::string&) {});
  std::ostringstream out, err;
  const int code = runMonkey(options, session, out, err);
  return {code, out.str(), err.str()};
}

GamePaths realGame() { return {std::string(FARM_SOURCE_DIR) + "/data", testing::assetsDir()}; }

MonkeyOptions overEveryScene(long long events, std::uint64_t seed) {
  MonkeyOptions o;
  o.events = events;
  o.seed = seed;
  o.scenes.assign(scenes::kAll.begin(), scenes::kAll.end());
  return o;
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
  const Played a = play(realGame(), overEveryScene(150, 7));
  const Played b = play(realGame(), overEveryScene(150, 7));
  const Played c = play(realGame(), overEveryScene(150, 8));
  EXPECT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
  EXPECT_NE(a.out.find("monkey: 150 events, "), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("seed 7: no breach"), std::string::npos) << a.out;
}

// A scene with something that falls with nothing under it, in a folder of its own.
class FallingScene : public ::testing::Test {
 protected:
  FallingScene() {
    root_ = std::filesystem::temp_directory_path() / ("farm_monkey_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_ / "data/scenes");
    std::filesystem::create_directories(root_ / "assets");
    std::ofstream(root_ / "data/scenes/Fall.json") << R"({ "objects": [
        { "name": "ball", "image": { "size": [5, 5] }, "collider": { "size": [5, 5] }, "body": {} } ] })";
    std::ofstream(root_ / "data/scenes/Still.json") << R"({ "objects": [ { "name": "rock", "image": { "size": [5, 5] } } ] })";
  }
  ~FallingScene() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  GamePaths paths() const { return {root_ / "data", root_ / "assets"}; }
  std::filesystem::path root_;
};

TEST_F(FallingScene, ABreachStopsTheRunWithSeedEventAndScene) {
  MonkeyOptions o;
  o.events = 10000;
  o.seed = 3;
  o.firstScene = "Fall";
  o.scenes = {"Fall"};
  const Played r = play(paths(), o);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind("farmplay: monkey, seed 3, event ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(", scene \"Fall\": 'ball' falls forever: "), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("no breach"), std::string::npos) << r.out;
}

TEST_F(FallingScene, AJumpToASceneThatDoesNotLoadIsABreach) {
  MonkeyOptions o;
  o.events = 10000;
  o.seed = 4;
  o.firstScene = "Still";
  o.scenes = {"Nowhere"};
  const Played r = play(paths(), o);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("scene 'Nowhere' failed to load"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace farm
