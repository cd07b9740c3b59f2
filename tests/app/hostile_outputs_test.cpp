// Pictures a run was asked to write and could not: a device, a folder, a pipe in
// the file's place, a folder that is not there, a link out of the screenshots
// folder. The run fails with one line naming the file; nothing is written outside.
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/farmplay.h"
#include "app/farmplay_outcome.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

using testing::farmplay;
using testing::Outcome;

// Each Folder owns a fresh tree in the temporary directory, removed when it goes out of scope.
// "shots" is where pictures may go and "elsewhere" is where none may arrive. The random number in
// the name keeps test programs running side by side out of each other's tree.
class Folder {
 public:
  Folder() : root_(fs::temp_directory_path() / ("farm_outputs_" + std::to_string(std::random_device{}()))) {
    fs::create_directories(root_ / "shots");
    fs::create_directories(root_ / "elsewhere");
  }
  ~Folder() {
    // With an error_code, remove_all reports a file system error instead of throwing it; an
    // exception leaving a destructor would end the whole test program. Links are removed as links,
    // so what they point to is left alone.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // tree under the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HostileOutputs, AScreenshotThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path&)> target;  // makes the place, gives the --screenshot path
    std::string says;
  };
  const std::vector<Case> cases{
      {"a device that takes every write and keeps none", [](const fs::path&) { return std::string("/dev/full"); },
       "'/dev/full' is not a regular file"},
      {"a folder", [](const fs::path& r) { return (r / "shots").string(); }, "is not a regular file"},
      {"a pipe nobody reads",
       [](const fs::path& r) {
         // Opening a pipe for writing waits until something opens it for reading. Nothing does
         // here, so a run that simply opened this path would hang instead of reporting an error.
         mkfifo((r / "pipe.png").c_str(), 0600);
         return (r / "pipe.png").string();
       },
       "is not a regular file"},
      {"a link to a device",
       [](const fs::path& r) {
         // The path itself looks like an ordinary picture, so the refusal has to come from what
         // the link leads to. The message still names the link, as it was given on the command
         // line.
         fs::create_symlink("/dev/full", r / "full.png");
         return (r / "full.png").string();
       },
       "is not a regular file"},
      {"a folder that is not there", [](const fs::path& r) { return (r / "none" / "a.png").string(); },
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    // The target is made only once the Folder exists, because the lambda may create its pipe or
    // link inside it.
    const std::string target = c.target(folder.root());
    const Outcome r = farmplay({"--headless", "--frames", "1", "--screenshot", target});
    EXPECT_EQ(r.code, 1);
    // rfind with position 0 can match only at the very start, so this is a prefix test: nothing
    // may be printed to err before this line.
    EXPECT_EQ(r.err.rfind("farmplay: screenshot " + target + " not saved: ", 0), 0u) << r.err;
    EXPECT_TRUE(contains(r.err, c.says)) << r.err;
  }
}

TEST(HostileOutputs, AScreenshotThatCanBeWrittenIsAPng) {
  Folder folder;
  const fs::path png = folder.root() / "a.png";
  const Outcome r = farmplay({"--headless", "--frames", "1", "--window", "64x36", "--screenshot", png.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  std::ifstream in(png, std::ios::binary);
  // The string starts as eight zero bytes, so a file that is absent or too short fails the
  // comparison with the PNG signature below instead of matching by chance.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

// A scenario's screenshots go under --shots; the name is checked as written and
// again as the file system resolves it.
TEST(HostileOutputs, AScenarioScreenshotNotWrittenIsAFailedStep) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> setup;
    std::string file;  // as the scenario names it
    std::string says;
  };
  // The second link points to a file that does not exist, so the check must work out where a link
  // would lead even with nothing at its end. The device link is also outside "shots", and here
  // that is the reason expected, not the kind of file.
  const std::vector<Case> cases{
      {"a linked folder leading out of the screenshots folder",
       [](const fs::path& r) { fs::create_directory_symlink(r / "elsewhere", r / "shots" / "out"); }, "out/a.png",
       "it leads out of the screenshots folder"},
      {"a link in the file's place leading out",
       [](const fs::path& r) { fs::create_symlink(r / "elsewhere" / "a.png", r / "shots" / "a.png"); }, "a.png",
       "it leads out of the screenshots folder"},
      {"a folder in the file's place", [](const fs::path& r) { fs::create_directories(r / "shots" / "a.png"); },
       "a.png", "is not a regular file"},
      {"a link to a device", [](const fs::path& r) { fs::create_symlink("/dev/full", r / "shots" / "a.png"); }, "a.png",
       "it leads out of the screenshots folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    c.setup(folder.root());
    const fs::path scn = folder.root() / "shot.scn";
    // The temporary stream closes at the end of this statement, so the scenario is complete on
    // disk before farmplay reads it. For the first case it holds: screenshot "out/a.png" 64 36. It
    // is the file's only line, hence the ":1:" expected below.
    std::ofstream(scn) << "screenshot \"" << c.file << "\" 64 36\n";
    const Outcome r = farmplay({"--headless", "--run", scn.string(), "--shots", (folder.root() / "shots").string()});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(contains(r.out, scn.string() + ":1: screenshot ")) << r.out;
    EXPECT_TRUE(contains(r.out, c.says)) << r.out;
    // The message alone would not prove that nothing was written: had the link in the file's place
    // been followed, a.png would now stand in "elsewhere".
    EXPECT_TRUE(fs::is_empty(folder.root() / "elsewhere")) << "written outside the screenshots folder";
  }
  // The opposite case: links as such are allowed. "linked" resolves to "shots/inner", still under
  // the screenshots folder, so the step passes and the picture lands in "inner".
  Folder folder;
  fs::create_directories(folder.root() / "shots" / "inner");
  fs::create_directory_symlink(folder.root() / "shots" / "inner", folder.root() / "shots" / "linked");
  const fs::path scn = folder.root() / "shot.scn";
  std::ofstream(scn) << "screenshot \"linked/a.png\" 64 36\n";
  const Outcome r = farmplay({"--headless", "--run", scn.string(), "--shots", (folder.root() / "shots").string()});
  EXPECT_EQ(r.code, 0) << "a link that stays inside the folder is fine: " << r.out;
  EXPECT_TRUE(fs::is_regular_file(folder.root() / "shots" / "inner" / "a.png"));
}

}  // namespace
}  // namespace farm
