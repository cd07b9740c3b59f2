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

TEST(SceneCatalogue, EverySceneNameHasAFileThatLoads) {
  std::vector<std::string> log;
  const LogSink sink = [&log](const std::string& line) { log.push_back(line); };
  GameSession session({kSource / "data", kSource / "assets"}, sink, {});
  const auto files = session.loader().sceneNames();
  std::vector<std::string_view> names(scenes::kAll.begin(), scenes::kAll.end());
  names.push_back(scenes::kDemo);
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << "no data/scenes file";
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, sink);
    EXPECT_NO_THROW(game.start(name));
  }
  for (const auto& line : log) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace farm
