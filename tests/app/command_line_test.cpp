/*
 * Checks how a list of arguments becomes a CommandLine and which lists are refused. Each test
 * hands parseCommandLine the words as a shell would split them, without the program's name, and
 * then compares single fields or expects a CommandLineError. File and directory names come back as
 * the text that was given.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace farm {
namespace {

TEST(CommandLine, DefaultsOpenTheWindowOnTheFirstScene) {
  const CommandLine c = parseCommandLine({});
  EXPECT_EQ(c.scene, "");
  EXPECT_FALSE(c.headless);
  // An optional, so a run without --frames differs from every number that could be asked for.
  EXPECT_FALSE(c.frames.has_value());
  EXPECT_EQ(c.shots, "out/screenshots");
  EXPECT_EQ(c.windowWidth, 1280);
  EXPECT_EQ(c.windowHeight, 720);
}

TEST(CommandLine, EveryOptionIsRead) {
  const CommandLine c = parseCommandLine({"--scene", "Selection Scene", "--window", "2400x1080", "--fullscreen",
                                          "--android", "--frames", "30", "--screenshot", "a.png", "--data", "d",
                                          "--assets", "a"});
  EXPECT_EQ(c.scene, "Selection Scene");
  EXPECT_EQ(c.windowWidth, 2400);
  EXPECT_EQ(c.windowHeight, 1080);
  EXPECT_TRUE(c.fullscreen);
  EXPECT_TRUE(c.android);
  EXPECT_EQ(c.frames, 30);
  EXPECT_EQ(c.screenshot, "a.png");
  EXPECT_EQ(c.dataDir, "d");
  EXPECT_EQ(c.assetsDir, "a");
  // A second list is needed because --run refuses --frames, --screenshot and --window, which the
  // first one holds.
  const CommandLine r = parseCommandLine({"--headless", "--run", "x.scn", "--shots", "s"});
  EXPECT_EQ(r.run, "x.scn");
  EXPECT_TRUE(r.headless);
  EXPECT_EQ(r.shots, "s");
  EXPECT_TRUE(parseCommandLine({"--validate"}).validate);
}

TEST(CommandLine, TheMonkeyTakesItsEventsAndSeed) {
  // The seed is 2^64 - 1, the largest value 64 unsigned bits can hold; the refused cases below try
  // the next number up.
  const CommandLine c = parseCommandLine({"--headless", "--monkey", "100000", "--seed", "18446744073709551615"});
  EXPECT_EQ(c.monkey, 100000);
  EXPECT_EQ(c.seed, 18446744073709551615u);
  // No seed is kept apart from a seed of 0.
  EXPECT_FALSE(parseCommandLine({"--headless", "--monkey", "5"}).seed.has_value());
}

TEST(CommandLine, TheMeasuresAndPreparedPicturesAreRead) {
  const CommandLine c = parseCommandLine(
      {"--renderer", "software", "--pictures", "p", "--time-first-frame", "--tour", "30"});
  EXPECT_EQ(c.renderer, "software");
  EXPECT_EQ(c.picturesDir, "p");
  EXPECT_TRUE(c.timeFirstFrame);
  EXPECT_EQ(c.tour, 30);
  EXPECT_EQ(parseCommandLine({}).renderer, "auto");
  EXPECT_EQ(parseCommandLine({"--prepare-pictures", "out"}).preparePictures, "out");
}

TEST(CommandLine, BadOptionsAreRefused) {
  // "0x720" is refused as a width of 0 by a height of 720; it is not read as a hexadecimal number.
  // 2147483648 is 2^31, one more than a 32-bit int can hold.
  const std::vector<std::vector<std::string>> cases{
      {"--nope"},
      {"--scene"},  // value missing
      {"--window", "1280"},
      {"--window", "0x720"},
      {"--window", "axb"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--screenshot", "a.png"},  // without --frames
      {"--run", "x.scn", "--frames", "3"},
      {"scene"},
      {"--frames", "99999999999"},  // hours of frames, or an int wrapped round
      {"--frames", "2147483648"},
      {"--window", "100000x100"},
      {"--window", "1280x"},
      {"--scene", ""},  // empty values say nothing
      {"--data", ""},
      {"--scene", "a", "--scene", "b"},  // which one was meant?
      {"--headless", "--headless"},
      {"--validate", "--run", "x.scn"},
      {"--monkey", "10"},  // the monkey plays headless
      {"--headless", "--monkey", "0"},
      {"--headless", "--monkey", "1e6"},
      {"--headless", "--monkey", "10", "--run", "x.scn"},
      {"--headless", "--monkey", "10", "--seed", "-1"},
      {"--headless", "--monkey", "10", "--seed", "18446744073709551616"},
      {"--headless", "--seed", "1"},  // a seed for nothing
      {"--renderer", "vulkan"},
      {"--tour", "0"},
      {"--tour", "30", "--frames", "5"},
      {"--tour", "30", "--headless"},  // a tour is of the window
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    // The joined arguments tell which list failed, since all of them share this one line. Only the
    // exception's type is checked, not its message.
    EXPECT_THROW(parseCommandLine(args), CommandLineError) << joined;
  }
}

}  // namespace
}  // namespace farm
