/*
 * Runs the game's command line inside the test process and judges it by its exit code and the text
 * on its two output streams. The farmplay helper gathers all three into an Outcome. Several tests
 * point --data at fixture scenes that hold deliberate faults, and two make a temporary directory
 * for the files they need and remove it after the run.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "app/farmplay.h"
#include "app/farmplay_outcome.h"
#include "app/stage_fixture.h"

namespace farm {
namespace {


using testing::farmplay;
using testing::Outcome;

TEST(Farmplay, BadOptionsPrintOneUsageLine) {
  const Outcome r = farmplay({"--frames", "zero"});
  EXPECT_EQ(r.code, kExitUsage);
  // Searching backwards from position 0 can match only at the very start, so this is a test of how
  // the text begins.
  EXPECT_EQ(r.err.rfind("farmplay: --frames wants a whole number from 1 to 10000000, not 'zero'; usage: farmplay [", 0),
            0u)
      << r.err;
  // The first newline must also be the last character. On empty text both sides would be npos, so
  // it is the check above that demands a message.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
}

TEST(Farmplay, HelpPrintsTheUsageAndSucceeds) {
  const Outcome r = farmplay({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("usage: farmplay [", 0), 0u) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(Farmplay, ValidateListsEveryFaultOfEveryFile) {
  const Outcome r = farmplay({"--validate", "--data", testing::fixturesDir(), "--assets", testing::assetsDir()});
  EXPECT_EQ(r.code, 1);
  // With --validate the faults are the result asked for and go to the normal output; a scene that
  // fails to load in a run reports them on the error stream.
  EXPECT_NE(r.out.find("Broken.json: root: field 'scripts[0].class': unknown script class 'NoSuchClass'"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Stage.json: root/prop:"), std::string::npos) << "the other file's faults too\n" << r.out;
}

TEST(Farmplay, ValidateCountsTheGoodFiles) {
  const Outcome r = farmplay({"--validate"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(" scene files are valid\n"), std::string::npos) << r.out;
}

TEST(Farmplay, AFirstSceneThatDoesNotLoadPrintsItsFaultsAndFails) {
  const Outcome r = farmplay({"--headless", "--scene", "Broken", "--data", testing::fixturesDir()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown script class 'NoSuchClass'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("other: field 'scripts[0].class'"), std::string::npos) << "every fault\n" << r.err;
}

TEST(Farmplay, AMissingPictureIsNamedOnceAndTheScenePlaysOn) {
  const Outcome r = farmplay(
      {"--headless", "--scene", "Unfinished", "--frames", "5", "--data", testing::fixturesDir()});
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string line =
      "Unfinished.json: root/barn: field 'image.picture': no file 'assets/images/not_drawn_yet.svg'; playing on without it";
  EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  // The first and the last match are the same place, so five frames repeat nothing.
  EXPECT_EQ(r.err.find(line), r.err.rfind(line)) << "once\n" << r.err;
}

// A broken configuration costs its own values, never the game: one line, and the scene plays.
TEST(Farmplay, ABrokenConfigIsOneLineAndTheGameStarts) {
  // The random suffix keeps test runs going on side by side out of each other's directories.
  const auto dir = std::filesystem::temp_directory_path() / ("farm_config_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "config");
  // Without the recursive option this copies the files directly in `scenes` and nothing from
  // folders below it.
  std::filesystem::copy(std::filesystem::path(testing::fixturesDir()) / "scenes", dir / "scenes");
  // 1e400 is well-formed JSON but beyond a double's largest value, about 1.8e308, so only its size
  // is at fault. The expected column, 17, is the number's last digit. The temporary stream closes
  // at the end of the statement, so the file is complete before the run.
  std::ofstream(dir / "config" / "ads.json") << R"({"primary": 1e400})";
  const Outcome r = farmplay({"--headless", "--scene", "Unfinished", "--frames", "5", "--data", dir.string()});
  std::filesystem::remove_all(dir);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("config/ads.json:1:17: number overflow parsing '1e400'\n"), std::string::npos) << r.err;
}

TEST(Farmplay, ARunOfNothingIsNoPass) {
  const auto dir = std::filesystem::temp_directory_path() / ("farm_run_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.scn") << "";
  // A directory, a file with no steps, and a device whose zero bytes never end: a reader waiting
  // for the end of the last would never return.
  for (const std::string& file : {dir.string(), (dir / "empty.scn").string(), std::string("/dev/zero")}) {
    const Outcome r = farmplay({"--headless", "--run", file, "--data", testing::fixturesDir()});
    EXPECT_EQ(r.code, 1) << file << "\n" << r.out;
    EXPECT_NE(r.out.find(file + ": not run"), std::string::npos) << r.out;
  }
  std::filesystem::remove_all(dir);
}

TEST(Farmplay, HeadlessRunsFramesOfTheFirstScene) {
  const Outcome r = farmplay({"--headless", "--frames", "30"});
  EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace farm
