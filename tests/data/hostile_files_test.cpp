// Files the file system holds to break the game: pipes and devices in place of a picture,
// a sound or a scene; links that loop or lead out of their folder; names the file system
// refuses. Each is one fault line naming file, object and field; none throws, blocks or
// reads without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/farmplay.h"
#include "data/scene_files.h"
#include "engine/audio/sound_length.h"
#include "engine/data/safe_file.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

namespace fs = std::filesystem;

// Puts pipes, links and impossible names where the game expects its files, then runs the real
// entry points on them: scene checking and loading, whole-folder validation, sound lengths, the
// command line and the low-level reader. Each case starts from a temporary root with data and
// assets folders, lets put() place the odd file, and compares the report word for word. Calls that
// could block on a pipe go through withinSeconds. The last two tests go beneath the scene loader,
// to the reader's size bounds and to how a name is resolved within its folder.
const std::string kFile = "data/scenes/T.json: ";

// Takes the JSON of one object and hangs it under "root", which is why the faults below speak of
// root/cow.
std::string sceneWith(const std::string& cow) {
  return R"({ "objects": [ { "name": "root", "children": [ )" + cow + " ] } ] }";
}

// What a case puts at `at` (relative to the test's root folder) before the scene is checked.
enum class Put { Fifo, LinkToDevZero, LinkOutside, LinkLoop, LinkToFolder, LinkInside, LinkToPipeInside };

// Returns nothing because the ASSERT macros leave the function with a bare return. Such a failure
// ends only put(), and the calling test goes on.
void put(const fs::path& root, const std::string& at, Put what) {
  const fs::path path = root / at;
  fs::create_directories(path.parent_path());
  switch (what) {
    case Put::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
    case Put::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
    case Put::LinkOutside:
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // the link to it is made.
      std::ofstream(root / "outside.txt") << "{}";
      fs::create_symlink(root / "outside.txt", path);
      break;
    // A link's relative target is looked up in the link's own folder, so its bare file name leads
    // back to itself.
    case Put::LinkLoop: fs::create_symlink(path.filename(), path); break;
    // The root lies above the assets folder, so this link leads out of it as well as to something
    // that is no file.
    case Put::LinkToFolder: fs::create_symlink(root, path); break;
    // The picture linked to is not made here; it has to be in assets/images already, or the case
    // that expects no fault would fail.
    case Put::LinkInside: fs::create_symlink(root / "assets/images/cow.png", path); break;
    case Put::LinkToPipeInside:
      ASSERT_EQ(::mkfifo((path.string() + ".pipe").c_str(), 0600), 0);
      // The pipe lies beside the link, so the link stays inside its folder and only the test for a
      // regular file can refuse it.
      fs::create_symlink(path.filename().string() + ".pipe", path);
      break;
  }
}

struct FileCase {
  const char* what;
  std::string picture;  // under assets/
  Put put;
  std::string expected;  // the fault, or "" for none
};

// Runs `check` on a thread of its own: a reader that blocks fails the test instead of hanging it.
template <class F>
auto withinSeconds(F check) {
  // The async policy has to be named: by default the library may put the work off until get(), and
  // wait_for would then answer "deferred" instead of "ready".
  auto result = std::async(std::launch::async, check);
  EXPECT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "blocked on the file";
  return result.get();
}

TEST(HostileFiles, PicturesAndSoundsThatAreNoRegularFileInsideTheAssetsAreFaults) {
  const std::string field = "root/cow: field 'image.picture': ";
  const std::vector<FileCase> cases = {
      {"a pipe", "images/pipe.png", Put::Fifo, field + "'assets/images/pipe.png' is not a regular file"},
      {"a link to /dev/zero", "images/zero.png", Put::LinkToDevZero,
       field + "'assets/images/zero.png' is a link that leads out of its folder"},
      {"a link to a pipe beside it", "images/piped.png", Put::LinkToPipeInside,
       field + "'assets/images/piped.png' is not a regular file"},
      {"a link out of the folder", "images/out.png", Put::LinkOutside,
       field + "'assets/images/out.png' is a link that leads out of its folder"},
      {"a link to itself", "images/loop.png", Put::LinkLoop,
       field + "'assets/images/loop.png' cannot be opened (a name too long, a loop of links or no permission)"},
      {"a link to a folder", "images/folder.png", Put::LinkToFolder,
       field + "'assets/images/folder.png' is a link that leads out of its folder"},
      {"a link to a picture inside the folder", "images/again.png", Put::LinkInside, ""},
  };
  const ScriptRegistry registry = probeRegistry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new set of files for each case, so that no pipe or link from an earlier one is left lying
    // about.
    SceneFiles files;
    put(files.assetsDir().parent_path(), "assets/" + c.picture, c.put);
    files.scene("T", sceneWith(R"({ "name": "cow", "image": { "picture": ")" + c.picture + R"(" } })"));
    const auto found = withinSeconds([&] { return lines(files.loader(registry).check("T")); });
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    } else {
      // Stops the test when the count is wrong, since front() must not be called on an empty list.
      ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
      EXPECT_EQ(found.front(), kFile + c.expected);
    }
  }
}

TEST(HostileFiles, NamesTheFileSystemRefusesAreFaultsNotExceptions) {
  const std::string longPart(300, 'a');
  std::string deep;
  // Each part is 200 bytes, within the limit for a single name, but 40 of them with their slashes
  // make 8040, so only the length of the whole path is at fault.
  for (int i = 0; i < 40; ++i) deep += std::string(200, 'b') + "/";
  const std::string refused = "cannot be opened (a name too long, a loop of links or no permission)";
  struct Case {
    const char* what;
    std::string picture;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a name part over 255 bytes", "images/" + longPart + ".png", "'assets/images/" + longPart + ".png' " + refused},
      {"a path over 4096 bytes", deep + "cow.png", "'assets/" + deep + "cow.png' " + refused},
  };
  const ScriptRegistry registry = probeRegistry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    // The same name serves as picture and as sound clip, so one scene tests both fields and must
    // give exactly two faults, the picture's first.
    files.scene("T", sceneWith(R"({ "name": "cow", "image": { "picture": ")" + c.picture +
                               R"(" }, "audio": { "clip": ")" + c.picture + R"(" } })"));
    std::vector<std::string> found;
    EXPECT_NO_THROW(found = lines(files.loader(registry).check("T")));
    ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], kFile + "root/cow: field 'image.picture': " + c.expected);
    EXPECT_EQ(found[1], kFile + "root/cow: field 'audio.clip': " + c.expected);
    // The faults found by the check must not stop the scene from loading: the same data is now
    // loaded for real, and must not throw.
    ScriptFixture stage;
    SceneLoader loading = files.loader(registry);
    EXPECT_NO_THROW(loading.load("T", stage.platform)) << "a missing picture or sound plays on";
  }
}

TEST(HostileFiles, SceneAndPrefabFilesThatAreNoRegularFileInTheirFolderAreRefused) {
  struct Case {
    const char* what;
    std::string at;
    Put put;
    std::string expected;
  };
  // For the prefab cases the scene itself is an ordinary file. Its cow names prefab P, which is
  // what leads the loader to data/prefabs/P.json.
  const std::string prefabUser = sceneWith(R"({ "name": "cow", "prefab": "P" })");
  const std::vector<Case> cases = {
      {"a scene that is a pipe", "data/scenes/T.json", Put::Fifo, "data/scenes/T.json: is not a regular file"},
      {"a scene linked to /dev/zero", "data/scenes/T.json", Put::LinkToDevZero,
       "data/scenes/T.json: is a link that leads out of its folder"},
      {"a scene linked to a pipe beside it", "data/scenes/T.json", Put::LinkToPipeInside,
       "data/scenes/T.json: is not a regular file"},
      {"a scene linked out of its folder", "data/scenes/T.json", Put::LinkOutside,
       "data/scenes/T.json: is a link that leads out of its folder"},
      {"a scene linked to itself", "data/scenes/T.json", Put::LinkLoop,
       "data/scenes/T.json: cannot be opened (a name too long, a loop of links or no permission)"},
      {"a prefab that is a pipe", "data/prefabs/P.json", Put::Fifo, "data/prefabs/P.json: is not a regular file"},
      {"a prefab linked out of its folder", "data/prefabs/P.json", Put::LinkOutside,
       "data/prefabs/P.json: is a link that leads out of its folder"},
  };
  const ScriptRegistry registry = probeRegistry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    // In the scene cases T.json is itself the odd file and must not be written first: mkfifo and
    // create_symlink both fail where a file already stands.
    if (c.at != "data/scenes/T.json") files.scene("T", prefabUser);
    put(files.dataDir().parent_path(), c.at, c.put);
    const auto found = withinSeconds([&] { return lines(files.loader(registry).check("T")); });
    ASSERT_FALSE(found.empty());
    // Only the first fault is compared; others may follow from the same unreadable file.
    EXPECT_EQ(found.front(), c.expected) << ::testing::PrintToString(found);
  }
}

TEST(HostileFiles, ValidateNamesAFolderOfScenesWithPipesAndLoopsWithoutStopping) {
  SceneFiles files;
  const fs::path root = files.dataDir().parent_path();
  // An ordinary scene among the odd ones. It must add no fault to the list below.
  files.scene("T", sceneWith(R"({ "name": "cow" })"));
  put(root, "data/scenes/Pipe.json", Put::Fifo);
  put(root, "data/scenes/Loop.json", Put::LinkLoop);
  put(root, "data/config/links.json", Put::Fifo);
  const auto faults = withinSeconds(
      [&] { return lines(validateAll(files.dataDir(), files.assetsDir(), probeRegistry())); });
  // The exact order is part of the test: Loop comes before Pipe although it was made after it, and
  // the config file follows the scenes.
  EXPECT_EQ(faults,
            (std::vector<std::string>{
                "data/scenes/Loop.json: cannot be opened (a name too long, a loop of links or no permission)",
                "data/scenes/Pipe.json: is not a regular file", "data/config/links.json: is not a regular file"}));
}

TEST(HostileFiles, SoundLengthsOfNoRegularFileAreZeroAtOnce) {
  SceneFiles files;
  const fs::path root = files.dataDir().parent_path();
  put(root, "assets/sounds/pipe.wav", Put::Fifo);
  put(root, "assets/sounds/zero.wav", Put::LinkToDevZero);
  put(root, "assets/sounds/loop.wav", Put::LinkLoop);
  // The last clip needs no file put in place: its name climbs out of the assets folder, and that
  // too must give a length of zero.
  for (const char* clip : {"sounds/pipe.wav", "sounds/zero.wav", "sounds/loop.wav", "../outside.txt"}) {
    SCOPED_TRACE(clip);
    EXPECT_EQ(withinSeconds([&] { return soundLengthSeconds(files.assetsDir(), clip); }), 0.0f);
  }
}

// The command line's folders: a refused name is the same one line as a missing folder.
TEST(HostileFiles, DataAndAssetsFoldersTheFileSystemRefusesAreOneLine) {
  SceneFiles files;
  const fs::path root = files.dataDir().parent_path();
  put(root, "loop", Put::LinkLoop);
  // This folder is never made, and on file systems that allow 255 bytes a name it could not be.
  const std::string longName = (root / std::string(300, 'd')).string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string expected;
  };
  const std::string data = files.dataDir().string(), assets = files.assetsDir().string();
  // The loop is met both as the last part of a path and in the middle of one, where "data" would
  // have to be looked up inside it. The over-long names are likewise one part of 300 bytes and one
  // argument of 5000.
  const std::vector<Case> cases = {
      {"--data in a loop of links",
       {"--validate", "--data", (root / "loop").string(), "--assets", assets},
       "farmplay: no scene data folder found; give one with --data DIR\n"},
      {"--data through a loop",
       {"--validate", "--data", (root / "loop/data").string(), "--assets", assets},
       "farmplay: no scene data folder found; give one with --data DIR\n"},
      {"--assets of a name part too long",
       {"--validate", "--data", data, "--assets", longName},
       "farmplay: no assets folder found; give one with --assets DIR\n"},
      {"--data a path too long",
       {"--headless", "--data", std::string(5000, 'x'), "--assets", assets},
       "farmplay: no scene data folder found; give one with --data DIR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out, err;
    // Starts at 0, so a run that throws before returning a code fails the comparison with 1 as
    // well.
    int code = 0;
    EXPECT_NO_THROW(code = runFarmplay(c.args, "farmplay", out, err));
    EXPECT_EQ(code, 1);
    // The whole error text is compared, so a second line or a system message added to it would
    // fail.
    EXPECT_EQ(err.str(), c.expected);
  }
}

// The reader itself: a file read is never more than the limit, nor more than the file had
// when it was opened, and a pipe swapped in is never opened for reading.
TEST(HostileFiles, TheSafeReaderStopsAtItsBounds) {
  SceneFiles files;
  const fs::path root = files.dataDir().parent_path();
  std::ofstream(root / "big.txt") << std::string(5000, 'z');
  put(root, "pipe", Put::Fifo);
  std::string bytes;
  // The limit is inclusive: 5000 bytes are refused at 4999 and read at 5000. A refused read must
  // leave the buffer empty, not holding the first part of the file.
  EXPECT_EQ(data::readFile(root / "big.txt", bytes, 4999), data::FileRead::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(data::readFile(root / "big.txt", bytes, 5000), data::FileRead::Ok);
  EXPECT_EQ(bytes.size(), 5000u);
  EXPECT_EQ(withinSeconds([&] { return data::readFile(root / "pipe", bytes, 5000); }), data::FileRead::NotAFile);

  // The limit of 1 MB is far above both sizes the file will have, so it cannot be what stops the
  // read.
  data::SafeFile growing(root / "big.txt", 1 << 20);
  ASSERT_TRUE(growing);
  // The stream is closed at the end of the statement, so the file really holds 10000 bytes by the
  // time readAll runs.
  std::ofstream(root / "big.txt", std::ios::app) << std::string(5000, 'y');  // it grows while read
  EXPECT_TRUE(growing.readAll(bytes));
  EXPECT_EQ(bytes, std::string(5000, 'z')) << "read to the size it had when opened";
}

// A name is kept inside its folder whichever way it gets there: plain parts, links in the middle
// of the name as well as at its end, parts that climb, or a folder itself reached through a link.
TEST(HostileFiles, ANameResolvesInsideItsFolderOrIsOutside) {
  SceneFiles files;
  const fs::path root = files.dataDir().parent_path();
  const fs::path folder = root / "assets";
  fs::create_directories(folder / "images");
  fs::create_directories(root / "elsewhere");
  std::ofstream(folder / "images/cow.png") << "cow";
  std::ofstream(root / "elsewhere/cow.png") << "not ours";
  // Three links for the cases below: "away" leaves the folder from within, "pictures" leads to
  // another place inside it, and "via" stands outside and leads to the folder itself.
  fs::create_symlink(root / "elsewhere", folder / "away");
  fs::create_symlink(folder / "images", folder / "pictures");
  fs::create_symlink(folder, root / "via");

  struct Case {
    const char* what;
    fs::path folder;
    std::string relative;
    data::FileRead expected;
    // An empty string is the mark for a missing file, so a file that exists but is empty cannot be
    // described by this table.
    std::string contents;  // what the resolved path holds where it is Ok, "" where it does not exist
  };
  // Ok from resolveInside says where a name lies, not that anything is there: calf.png and
  // songs/lullaby.wav resolve though neither exists. The folder itself must exist, or the answer
  // is Missing. The name from the root is refused although it points to a real file.
  const std::vector<Case> cases = {
      {"plain parts", folder, "images/cow.png", data::FileRead::Ok, "cow"},
      {"a folder in the middle linked out", folder, "away/cow.png", data::FileRead::Outside, ""},
      {"a folder in the middle linked inside", folder, "pictures/cow.png", data::FileRead::Ok, "cow"},
      {"parts that climb and come back", folder, "images/../images/cow.png", data::FileRead::Ok, "cow"},
      {"parts that climb out", folder, "../elsewhere/cow.png", data::FileRead::Outside, ""},
      {"a name from the root", folder, (root / "elsewhere/cow.png").string(), data::FileRead::Outside, ""},
      {"a file not there yet", folder, "images/calf.png", data::FileRead::Ok, ""},
      {"a folder not there", folder, "songs/lullaby.wav", data::FileRead::Ok, ""},
      {"the folder reached through a link", root / "via", "images/cow.png", data::FileRead::Ok, "cow"},
      {"no such folder", root / "nowhere", "images/cow.png", data::FileRead::Missing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path resolved;
    ASSERT_EQ(data::resolveInside(c.folder, c.relative, resolved), c.expected);
    // Any other answer gives no path to read, so the case ends here.
    if (c.expected != data::FileRead::Ok) continue;
    std::string bytes;
    const data::FileRead read = data::readFile(resolved, bytes);
    // Whether the file exists is found out only now: for images/calf.png the name resolved as Ok
    // and the read answers Missing.
    EXPECT_EQ(read, c.contents.empty() ? data::FileRead::Missing : data::FileRead::Ok) << resolved;
    // Also holds the missing files to an empty buffer, and tells our cow.png from the one in
    // "elsewhere", which has other contents.
    EXPECT_EQ(bytes, c.contents);
  }
}

}  // namespace
}  // namespace farm::testing
