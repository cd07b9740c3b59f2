// Store links and advert sources come from data/config; a missing file means
// defaults with one note, a bad value is a fault and keeps its default.
#include <gtest/gtest.h>

#include "data/scene_files.h"
#include "engine/data/game_config.h"

namespace farm::testing {
namespace {

// Loads the game's configuration from a temporary data folder and checks both the values and what
// was reported on the way. Each test writes the files it needs, or none, then calls the loader
// once and looks at three things together: faults for bad content, notes for absent files, and the
// config itself, which is usable in every case.
TEST(GameConfig, MissingFilesGiveNoLinksNoAdsAndOneNoteEach) {
  SceneFiles files;
  const GameConfigLoad load = loadGameConfig(files.dataDir());
  EXPECT_TRUE(load.faults.empty());
  EXPECT_EQ(load.notes, (std::vector<std::string>{"data/config/links.json: not found, no store links",
                                                  "data/config/ads.json: not found, no adverts"}));
  EXPECT_EQ(load.config.links.address(StoreLink::Game), "");
  EXPECT_EQ(load.config.ads.primary, AdSourceChoice::None);
}

TEST(GameConfig, ReadsLinksByRoleAndAdSources) {
  SceneFiles files;
  files.config("links.json", R"({ "game": "https://example.org/game", "developer": "https://example.org/dev",
                                  "other1": "https://example.org/1", "other4": "https://example.org/4" })");
  files.config("ads.json", R"({ "primary": "demo", "secondary": "none", "third": "demo" })");
  const GameConfigLoad load = loadGameConfig(files.dataDir());
  EXPECT_TRUE(load.faults.empty());
  EXPECT_TRUE(load.notes.empty());
  const StoreLinks& links = load.config.links;
  EXPECT_EQ(links.address(StoreLink::Game), "https://example.org/game");
  EXPECT_EQ(links.address(StoreLink::Developer), "https://example.org/dev");
  EXPECT_EQ(links.address(StoreLink::OtherGame1), "https://example.org/1");
  // The file has no "other2", yet there was neither a fault nor a note: a key left out simply
  // leaves its address empty.
  EXPECT_EQ(links.address(StoreLink::OtherGame2), "");
  EXPECT_EQ(links.address(StoreLink::OtherGame4), "https://example.org/4");
  EXPECT_EQ(load.config.ads.primary, AdSourceChoice::Demo);
  EXPECT_EQ(load.config.ads.secondary, AdSourceChoice::None);
  EXPECT_EQ(load.config.ads.third, AdSourceChoice::Demo);
}

TEST(GameConfig, BadValuesAreFaultsAndStayEmpty) {
  SceneFiles files;
  // Three different mistakes: an address of the wrong scheme, a value of the wrong type, and a key
  // that is not known even though its value is an https address.
  files.config("links.json", R"({ "game": "file:///etc/passwd", "developer": 3, "other9": "https://x" })");
  files.config("ads.json", "{\n  \"primary\": \"demo\",\n}");
  const GameConfigLoad load = loadGameConfig(files.dataDir());
  std::vector<std::string> found;
  for (const auto& f : load.faults) found.push_back(f.line());
  // Stops the test here if the count is wrong, since the lines below index up to found[3].
  ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0], "data/config/links.json: field 'game': expected an https:// address");
  EXPECT_EQ(found[1], "data/config/links.json: field 'developer': expected a string");
  EXPECT_EQ(found[2], "data/config/links.json: unknown key 'other9'");
  // rfind with position 0 asks whether the text starts with this prefix. The words after it are
  // left open.
  EXPECT_EQ(found[3].rfind("data/config/ads.json:3:1: syntax error", 0), 0u) << found[3];
  EXPECT_EQ(load.config.links.address(StoreLink::Game), "");
  // "demo" stood before the syntax error but is not taken: a file that does not parse gives no
  // values at all.
  EXPECT_EQ(load.config.ads.primary, AdSourceChoice::None);
}

TEST(GameConfig, AnUnknownAdvertSourceIsAFaultAndStaysNone) {
  SceneFiles files;
  files.config("ads.json", R"({ "primary": "admob", "secondary": "demo" })");
  const GameConfigLoad load = loadGameConfig(files.dataDir());
  ASSERT_EQ(load.faults.size(), 1u);
  EXPECT_EQ(load.faults[0].line(), "data/config/ads.json: field 'primary': expected \"none\" or \"demo\"");
  EXPECT_EQ(load.config.ads.primary, AdSourceChoice::None);
  // The fault costs only its own field; the good value beside it is still read.
  EXPECT_EQ(load.config.ads.secondary, AdSourceChoice::Demo);
}

}  // namespace
}  // namespace farm::testing
