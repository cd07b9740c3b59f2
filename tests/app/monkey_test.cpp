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

Played play(const GamePaths& paths, const MonkeyOptions& options) {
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

// Small scenes in a folder of their own: something that falls with nothing under it, a
// still one, and a piece of wool that can be carried under a control.
class FaultyScenes : public ::testing::Test {
 protected:
  FaultyScenes() {
    root_ = std::filesystem::temp_directory_path() / ("farm_monkey_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_ / "data/scenes");
    std::filesystem::create_directories(root_ / "assets");
    std::ofstream(root_ / "data/scenes/Fall.json") << R"({ "objects": [
        { "name": "ball", "image": { "size": [5, 5] }, "collider": { "size": [5, 5] }, "body": {} } ] })";
    std::ofstream(root_ / "data/scenes/Still.json")
        << R"({ "objects": [ { "name": "rock", "image": { "size": [5, 5] } } ] })";
    std::ofstream(root_ / "data/scenes/Hide.json") << R"({ "objects": [
        { "name": "piece", "position": [-80, 0], "image": { "size": [10, 10] },
          "scripts": [ { "class": "Wool", "fields": { "wool": [] } } ] },
        { "name": "home", "position": [30, 0], "image": { "size": [120, 100] }, "button": {} } ] })";
  }
  ~FaultyScenes() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  GamePaths paths() const { return {root_ / "data", root_ / "assets"}; }
  std::filesystem::path root_;
};

// Each breach stops the run, naming the seed, the event, the scene and what broke.
TEST_F(FaultyScenes, ABreachStopsTheRunWithSeedEventSceneAndWhatBroke) {
  struct Case {
    const char* firstScene;
    const char* jumpsTo;
    std::uint64_t seed;
    const char* breach;
  };
  const Case cases[] = {
      {"Fall", "Fall", 3, ", scene \"Fall\": 'ball' falls forever: "},
      {"Still", "Nowhere", 4, ", scene \"Still\": scene 'Nowhere' failed to load"},
      {"Hide", "Hide", 5,
       ", scene \"Hide\": 'piece' could be touched as the drag of 'piece' began, and no finger can touch it once that "
       "was let go and all came to rest: it is under 'home'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstScene);
    MonkeyOptions o;
    o.events = 10000;
    o.seed = c.seed;
    o.firstScene = c.firstScene;
    o.scenes = {c.jumpsTo};
    const Played r = play(paths(), o);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("farmplay: monkey, seed " + std::to_string(c.seed) + ", event ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.breach), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("no breach"), std::string::npos) << r.out;
  }
}

// Kept to one scene, it goes back there whenever the game leaves it: the title's play
// button leads to the farm map, yet every event is played on the title.
TEST(Monkey, KeptToOneSceneItComesBackThere) {
  MonkeyOptions o = overEveryScene(300, 2);
  o.firstScene = "MAINSCENE";
  o.scenes = {"MAINSCENE"};
  o.stay = true;
  const Played r = play(realGame(), o);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("monkey: scenes by events: \"MAINSCENE\" 300\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace farm
