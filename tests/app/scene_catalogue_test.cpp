// Every scene the scripts can load by name has a scene file that loads, so no
// button of the game leads nowhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "shell/scene_catalogue.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;

// The names the scripts load scenes by, written out: a misspelt one would still have a file.
TEST(SceneCatalogue, TheNineNames) {
  const std::vector<std::string_view> names(scenes::kAll.begin(), scenes::kAll.end());
  EXPECT_EQ(names, (std::vector<std::string_view>{"MAINSCENE", "Selection Scene", "CowScene", "HorseScene",
                                                  "SheepScene", "HenScene", "FishingScene", "PLantScene", "Garden"}));
  EXPECT_EQ(scenes::kFirst, "MAINSCENE");
}

TEST(SceneCatalogue, EverySceneNameHasAFileThatLoads) {
  std::vector<std::string> log;
  const LogSink sink = [&log](const std::string& line) { log.push_back(line); };
  GameSession session({kSource / "data", kSource / "assets"}, sink, {});
  const auto files = session.loader().sceneNames();
  for (std::string_view name : scenes::kAll) {
    SCOPED_TRACE(std::string(name));
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << "no data/scenes file";
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, sink);
    EXPECT_NO_THROW(game.start(name));
  }
  for (const auto& line : log) ADD_FAILURE() << line;
}

// The game ships its nine scenes and nothing else: a scene file no name leads to is dead
// weight at best, and at worst a way out of the game's flow.
TEST(SceneCatalogue, TheGameHasNoSceneFileBeyondItsNine) {
  GameSession session({kSource / "data", kSource / "assets"}, {}, {});
  for (const std::string& file : session.loader().sceneNames())
    EXPECT_NE(std::find(scenes::kAll.begin(), scenes::kAll.end(), file), scenes::kAll.end())
        << "data/scenes/" << file << ".json is no scene of the catalogue";
}

}  // namespace
}  // namespace farm
