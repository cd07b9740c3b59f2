// Files written to break the game: values that would reach physics as inf or as
// absurd sizes, numbers beyond any type, nesting that would blow the stack or
// memory, counts that would fill memory, paths out of their folder. Each class
// of fault gives its one line; a fault whose cause is already named adds none.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/scene_files.h"
#include "engine/data/game_config.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

const std::string kFile = "data/scenes/T.json: ";

// One object "cow" under "root", with whatever keys the case gives it.
std::string cowWith(const std::string& keys, const std::string& top = "") {
  return "{ " + top + R"( "objects": [ { "name": "root", "children": [ { "name": "cow" )" + keys + " } ] } ] }";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct HostileCase {
  const char* what;
  std::string sceneText;
  std::string expected;  // the whole line, or its start when it ends in "..."
};

void checkCases(const std::vector<HostileCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    files.scene("T", c.sceneText);
    expectRefused(files, c.expected);
  }
}

TEST(HostileSceneData, ValuesPhysicsCannotTakeAreFaults) {
  const std::string body = R"(, "body": { "type": "dynamic" })";
  checkCases({
      {"huge collider", cowWith(R"(, "collider": { "size": [1e38, 1e38] })" + body),
       kFile + "root/cow: field 'collider.size': expected [x, y] from -100000 to 100000, got 1e+38"},
      {"far position", cowWith(R"(, "position": [1e39, 0], "collider": {})" + body),
       kFile + "root/cow: field 'position': expected [x, y, z] from -100000 to 100000, got 1e+39"},
      {"huge scale", cowWith(R"(, "scale": 1e300, "collider": {})" + body),
       kFile + "root/cow: field 'scale': expected a scale from -1000 to 1000, got 1e+300"},
      {"huge root scale", R"({ "objects": [ { "name": "root", "scale": 1e30 } ] })",
       kFile + "root: field 'scale': expected a scale from -1000 to 1000, got 1e+30"},
      {"scales that multiply past the world",
       R"({ "objects": [ { "name": "a", "scale": 900, "children": [ { "name": "b", "scale": 900, "children": [ { "name": "c" } ] } ] } ] })",
       kFile + "a/b: field 'scale': grows to 810000 times in the world (at most 10000)"},
      {"a small collider placed far out by its parent's scale",
       R"({ "objects": [ { "name": "a", "scale": 1000, "children": [ { "name": "b", "position": [90000, 0], "collider": {} } ] } ] })",
       kFile + "a/b: field 'position': lies up to 1.55885e+08 units out in the world (at most 1e+06)"},
      {"body gravity beyond reason", cowWith(R"(, "body": { "gravity": 1e20 })"),
       kFile + "root/cow: field 'body.gravity': expected a number from -1000 to 1000, got 1e+20"},
      {"a touch area wider than the screen", cowWith(R"(, "image": { "touch": 5000 })"),
       kFile + "root/cow: field 'image.touch': expected a number from 0 to 1920, got 5000"},
      {"camera showing nothing", cowWith("", R"("camera": { "view": [0, 0] },)"),
       kFile + "camera: field 'view': expected [x, y] from 0.001 to 100000, got 0"},
      {"more layers than filter bits",
       cowWith("", R"("physics": { "layers": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q"] },)"),
       kFile + "physics: field 'layers': at most 16 layers, got 17"},
  });
}

TEST(HostileSceneData, NumbersBeyondEveryTypeAreOneSyntaxLine) {
  checkCases({
      {"beyond a double", "{ \"objects\": [ { \"name\": \"a\", \"position\": [1e400, 0] } ] }",
       "data/scenes/T.json:1:48: number overflow parsing '1e400'"},
      {"beyond a float", cowWith(R"(, "rotation": [0, 0, 3.5e38])"),
       kFile + "root/cow: field 'rotation': expected [x, y, z] from -100000 to 100000, got 3.5e+38"},
  });
}

TEST(HostileSceneData, CountsAreBoundedNotWrapped) {
  checkCases({
      {"a burst of two thousand million", cowWith(R"(, "particles": { "count": 2000000000 })"),
       kFile + "root/cow: field 'particles.count': expected a whole number from 0 to 1000, got 2000000000"},
      {"a count beyond an int", cowWith(R"(, "particles": { "count": 99999999999 })"),
       kFile + "root/cow: field 'particles.count': expected a whole number from 0 to 1000, got 99999999999"},
      {"a negative count", cowWith(R"(, "particles": { "count": -1 })"),
       kFile + "root/cow: field 'particles.count': expected a whole number from 0 to 1000, got -1"},
      {"a lifetime of centuries", cowWith(R"(, "particles": { "lifetime": 3e9 })"),
       kFile + "root/cow: field 'particles.lifetime': expected a number from 0 to 60, got 3e+09"},
      {"a key time of years",
       cowWith(R"(, "animator": { "states": { "s": { "tracks": [ { "keys": [[1e9, 0, 0, 0]] } ] } } })"),
       kFile + "root/cow: field 'animator.states.s.tracks[0].keys': expected key times from 0 to 3600, got 1e+09"},
      {"an alpha key past 255",
       cowWith(R"(, "animator": { "states": { "s": { "tracks": [ { "property": "alpha", "keys": [[0, 300]] } ] } } })"),
       kFile +
           "root/cow: field 'animator.states.s.tracks[0].keys': expected keys [t, a] with values from 0 to 255, got 300"},
  });
}

TEST(HostileSceneData, NestingIsBoundedWithAClearFault) {
  checkCases({
      {"ten thousand nested lists", "{ \"objects\": " + repeat("[", 10000) + repeat("]", 10000) + " }",
       "data/scenes/T.json: lists and objects nested more than 64 deep"},
      {"children nested past the JSON bound",
       "{ \"objects\": [ " + repeat("{ \"name\": \"n\", \"children\": [ ", 40) + repeat("] }", 40) + " ] }",
       "data/scenes/T.json: lists and objects nested more than 64 deep"},
      {"a template among its own children",
       R"({ "templates": { "t": { "children": [ { "name": "c", "template": "t" } ] } }, "objects": [ { "name": "a", "template": "t" } ] })",
       kFile +
           "a/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c/c: objects nested more than 24 deep (does a template hold itself among its children?)"},
      {"templates that multiply thirty times a level",
       R"({ "templates": { "e": { "name": "e" }, "d": { "children": [ )" + repeat(R"({ "template": "e" }, )", 29) +
           R"({ "template": "e" } ] }, "c": { "children": [ )" + repeat(R"({ "name": "d", "template": "d" }, )", 29) +
           R"({ "name": "d", "template": "d" } ] } },
           "objects": [ { "name": "a", "children": [ )" +
           repeat(R"({ "name": "c", "template": "c" }, )", 29) + R"({ "name": "c", "template": "c" } ] } ] })",
       kFile + "a/c/d/e: more than 20000 objects in one scene"},
  });
}

TEST(HostileSceneData, SilentSlipsAreFaults) {
  checkCases({
      {"a key given twice", cowWith(R"(, "position": [1, 2], "position": [3, 4])"),
       kFile + "root/cow: field 'position': key given twice"},
      {"a key given twice in a component", cowWith(R"(, "image": { "size": [1, 2], "size": [3, 4] })"),
       kFile + "root/cow: field 'image.size': key given twice"},
      {"a key given twice at the top", R"({ "objects": [], "objects": [] })",
       kFile + "field 'objects': key given twice"},
      {"an animator track aimed at nothing",
       cowWith(
           R"(, "animator": { "states": { "shake": { "tracks": [ { "target": "leg", "property": "rotation", "keys": [[0, 0, 0, 5]] } ] } } })"),
       kFile + "root/cow: field 'animator.states.shake.tracks[0].target': no object 'leg' under 'root/cow'"},
      {"a picture outside the assets folder", cowWith(R"(, "image": { "picture": "../../../../etc/passwd" })"),
       kFile + "root/cow: field 'image.picture': '../../../../etc/passwd' leaves the assets folder"},
      {"a sound by an absolute path", cowWith(R"(, "audio": { "clip": "/etc/passwd" })"),
       kFile + "root/cow: field 'audio.clip': '/etc/passwd' leaves the assets folder"},
      {"a prefab outside the prefabs folder", cowWith(R"(, "prefab": "../scenes/T")"),
       kFile + "root/cow: field 'prefab': '../scenes/T' is not a prefab name (a file of data/prefabs, without folders)"},
  });
}

TEST(HostileSceneData, TrackTargetsThatExistPass) {
  SceneFiles files;
  files.scene("T", cowWith(R"(, "children": [ { "name": "leg", "children": [ { "name": "hoof" } ] } ],
      "animator": { "states": { "s": { "tracks": [ { "target": "leg/hoof", "keys": [[0, 0, 0, 0]] },
                                                   { "target": "", "keys": [[0, 0, 0, 0]] } ] } } })"));
  const ScriptRegistry registry = probeRegistry();
  EXPECT_EQ(lines(files.loader(registry).check("T")), std::vector<std::string>{});
}

// A broken piece used in many places is one line, not one per use.
TEST(HostileSceneData, TheCauseComesFirstAndOnce) {
  const ScriptRegistry registry = probeRegistry();
  {
    SCOPED_TRACE("an unknown class on an object that buttons call");
    SceneFiles files;
    files.scene("T", R"({ "objects": [ { "name": "root", "children": [
        { "name": "b1", "button": { "click": "holder:*.Ping" } },
        { "name": "b2", "button": { "click": "holder:Prob.Ping" } },
        { "name": "holder", "scripts": [ { "class": "Prob" } ] },
        { "name": "twin1", "scripts": [ { "class": "Prob" } ] },
        { "name": "twin2", "scripts": [ { "class": "Prob" } ] } ] } ] })");
    EXPECT_EQ(
        lines(files.loader(registry).check("T")),
        std::vector<std::string>{
            kFile + "root/holder: field 'scripts[0].class': unknown script class 'Prob' (and on 2 more objects)"});
  }
  {
    SCOPED_TRACE("an unknown class with defaults of its own");
    SceneFiles files;
    files.scene(
        "T",
        R"({ "defaults": { "Prob": { "target": "a" } }, "objects": [ { "name": "a", "scripts": [ { "class": "Prob" } ] } ] })");
    EXPECT_EQ(lines(files.loader(registry).check("T")),
              std::vector<std::string>{
                  "data/scenes/T.json: defaults/Prob: unknown script class 'Prob' (and on 1 more object)"});
  }
  {
    SCOPED_TRACE("a broken prefab whose objects the scene refers to");
    SceneFiles files;
    files.prefab("controls", "{ \"name\": \"controls\", \"children\": [ { \"name\": \"popup\" } }");
    const std::string scene = R"({ "objects": [ { "name": "root", "children": [
        { "name": "control buttons", "prefab": "controls" },
        { "name": "probe", "scripts": [ { "class": "Probe", "fields": { "target": "popup", "items": ["popup", "sound"] } } ] } ] } ] })";
    files.scene("A", scene);
    files.scene("B", scene);
    const auto found = lines(validateAll(files.dataDir(), files.assetsDir(), registry));
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_EQ(found.front().rfind("data/prefabs/controls.json:1:", 0), 0u) << found.front();
  }
}

TEST(HostileSceneData, FilesThatAreNotFilesAreFaults) {
  const ScriptRegistry registry = probeRegistry();
  SceneFiles files;
  std::filesystem::create_directories(files.dataDir() / "scenes" / "Folder.json");
  files.scene("Big", "{ \"objects\": [] }" + std::string(5u << 20, ' '));
  const SceneLoader loader = files.loader(registry);
  EXPECT_EQ(lines(loader.check("Folder")), std::vector<std::string>{"data/scenes/Folder.json: is not a regular file"});
  EXPECT_EQ(lines(loader.check("Big")), std::vector<std::string>{"data/scenes/Big.json: is larger than 4 MB"});
  EXPECT_EQ(lines(loader.check("../prefabs/x")),
            std::vector<std::string>{
                "data/scenes/../prefabs/x.json: not a scene name (a file of data/scenes, without folders)"});
}

TEST(HostileSceneData, AnEmptyDataFolderIsNotValid) {
  const ScriptRegistry registry = probeRegistry();
  SceneFiles files;
  EXPECT_EQ(lines(validateAll(files.dataDir(), files.assetsDir(), registry)),
            std::vector<std::string>{"data/scenes: no scene files (*.json)"});
}

TEST(HostileSceneData, ConfigNumbersBeyondEveryTypeAreOneLine) {
  SceneFiles files;
  files.config("ads.json", R"({ "primary": 1e400 })");
  files.config("links.json", R"({ "game": "https://a", "game": "https://b" })");
  const GameConfigLoad load = loadGameConfig(files.dataDir());
  EXPECT_EQ(lines(load.faults),
            (std::vector<std::string>{"data/config/links.json: field 'game': key given twice",
                                      "data/config/ads.json:1:18: number overflow parsing '1e400'"}));
  EXPECT_EQ(load.config.ads.primary, AdSourceChoice::None);
}

}  // namespace
}  // namespace farm::testing
