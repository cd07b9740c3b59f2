// Every kind of scene data fault ends as one line naming the file, the object
// path and the field; a scene with faults is refused with all of them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/scene_files.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

// A root with a few objects the cases point at: "plain" (no components),
// "pic" (an image), twins under a and b, and "probe" carrying a Probe script.
std::string sceneWith(const std::string& extraObject, const std::string& top = "") {
  // The extra object lands after a trailing comma as the last child of root, so it must not be
  // empty or the text stops being valid JSON. It may hold several objects separated by commas. The
  // top text goes in front of "objects" and has to bring its own closing comma, as in "objets":
  // [], below.
  return R"({ )" + top + R"( "objects": [ { "name": "root", "children": [
      { "name": "plain" },
      { "name": "pic", "image": { "picture": "images/cow.png" } },
      { "name": "a", "children": [ { "name": "twin" } ] },
      { "name": "b", "children": [ { "name": "twin" } ] },
      { "name": "probe", "scripts": [ { "class": "Probe" } ] },
      )" +
         extraObject + R"( ] } ] })";
}

// One row of a fault table. The scene text is the whole content of T.json, and the expected line
// is compared in full, so a reworded message in the loader breaks its row here.
struct FaultCase {
  // Goes into the trace of a failing row, since the rows share the same assertions.
  const char* what;
  std::string sceneText;
  std::string expected;
};

// Runs each broken scene through both ways in: check, which returns the faults, and load, which
// throws them. Both must give the same words.
TEST(SceneFaults, EachFaultIsOneLineNamingFileObjectAndField) {
  const std::string file = "data/scenes/T.json: ";
  // The malformed row shows how a position is counted, from 1 for line and column: on the third
  // line four spaces, the brace, the name, its value and the comma fill columns 1 to 19, so the
  // stray closing brace is at 3:20. In the ambiguous row "twin" matches under a and under b, and
  // the hint offers the path of the one that stands first in the file. Most other rows differ from
  // a valid scene by one slip, so that one line is the right answer.
  const std::vector<FaultCase> cases{
      {"malformed JSON", "{\n  \"objects\": [\n    { \"name\": \"a\", }\n  ]\n}",
       "data/scenes/T.json:3:20: syntax error while parsing object key - unexpected '}'; expected string literal"},
      {"unknown object key", sceneWith(R"({ "name": "cow", "imag": {} })"), file + "root/cow: unknown key 'imag'"},
      {"unknown component key", sceneWith(R"({ "name": "cow", "image": { "pictur": "images/cow.png" } })"),
       file + "root/cow: field 'image': unknown key 'pictur'"},
      {"unknown top-level key", sceneWith(R"({ "name": "cow" })", R"("objets": [],)"), file + "unknown key 'objets'"},
      {"wrong type", sceneWith(R"({ "name": "cow", "position": "left" })"),
       file + "root/cow: field 'position': expected [x, y] or [x, y, z]"},
      {"unknown class", sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Prob" } ] })"),
       file + "root/cow: field 'scripts[0].class': unknown script class 'Prob'"},
      {"unknown field",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "targt": "plain" } } ] })"),
       file + "root/cow: field 'targt': Probe has no such field"},
      {"unknown method in a binding", sceneWith(R"({ "name": "btn", "button": { "click": "probe:Probe.Pang" } })"),
       file + "root/btn: field 'button.click': Probe has no method 'Pang'"},
      {"binding to an object without that script",
       sceneWith(R"({ "name": "btn", "button": { "click": "plain:Probe.Ping" } })"),
       file + "root/btn: field 'button.click': 'root/plain' has no Probe script"},
      {"missing object",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "target": "root/nothere" } } ] })"),
       file + "root/cow: field 'target': no object 'root/nothere'"},
      {"ambiguous name",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "target": "twin" } } ] })"),
       file + "root/cow: field 'target': ambiguous name 'twin' (2 objects): use a path such as 'root/a/twin'"},
      {"missing component",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "picture": "plain" } } ] })"),
       file + "root/cow: field 'picture': 'root/plain' has no image"},
      {"list for a single field",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "target": ["plain"] } } ] })"),
       file + "root/cow: field 'target': Probe.target takes one object, not a list"},
      {"single for a list field",
       sceneWith(R"({ "name": "cow", "scripts": [ { "class": "Probe", "fields": { "items": "plain" } } ] })"),
       file + "root/cow: field 'items': Probe.items is a list: expected [...]"},
      {"unknown template", sceneWith(R"({ "name": "cow", "template": "animl" })"),
       file + "root/cow: field 'template': unknown template 'animl'"},
      {"unknown prefab", sceneWith(R"({ "name": "cow", "prefab": "ctrl" })"),
       file + "root/cow: field 'prefab': unknown prefab 'ctrl' (no file data/prefabs/ctrl.json)"},
      {"unknown layer", sceneWith(R"({ "name": "cow", "collider": { "layer": "animal" } })"),
       file + "root/cow: field 'collider.layer': unknown layer 'animal'"},
      {"unknown layer in the ignore list",
       sceneWith(R"({ "name": "cow" })",
                 R"("physics": { "layers": ["default", "props"], "ignore": [["props", "prop"]] },)"),
       file + "physics: field 'ignore': unknown layer 'prop'"},
      {"unknown animator state",
       sceneWith(R"({ "name": "cow", "animator": { "start": "shak", "states": { "shake": { "length": 0.4 } } } })"),
       file + "root/cow: field 'animator.start': unknown state 'shak'"},
      {"unknown class in defaults", sceneWith(R"({ "name": "cow" })", R"("defaults": { "Probez": {} },)"),
       file + "defaults/Probez: unknown script class 'Probez'"},
  };
  const ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop, so each row gets its own temporary folder and no file of an earlier
    // row can affect it.
    SceneFiles files;
    files.scene("T", c.sceneText);
    const SceneLoader loader = files.loader(registry);
    const auto found = lines(loader.check("T"));
    // Fatal on purpose: front() on an empty list is undefined. It leaves the whole test, so the
    // rows after a failing one don't run.
    ASSERT_EQ(found.size(), 1u) << "faults: " << ::testing::PrintToString(found);
    EXPECT_EQ(found.front(), c.expected);
    // A second loader, so the refusal can't depend on anything the check left behind.
    SceneLoader loading = files.loader(registry);
    try {
      loading.load("T", stage.platform);
      // Reached only when load returns normally. The failure isn't fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "expected the scene to be refused";
    } catch (const SceneDataError& e) {
      // With a single fault, what() is that fault's line. It is wrapped in a string so that the
      // text is compared and not the pointer.
      EXPECT_EQ(std::string(e.what()), c.expected);
    }
  }
}

// A picture or sound missing from assets/ is a fault to --validate, but the child
// still gets the scene: it plays with a placeholder and the log names what is missing.
TEST(SceneFaults, MissingAssetFilesFailTheCheckButNotThePlay) {
  const std::string file = "data/scenes/T.json: ";
  // SceneFiles puts just images/cow.png and sounds/moo.wav under assets, so nope.png and baa.wav
  // are absent. The scene names them relative to assets, while the fault shows the path with that
  // folder in front.
  const std::vector<FaultCase> cases{
      {"missing picture", sceneWith(R"({ "name": "cow", "image": { "picture": "images/nope.png" } })"),
       file + "root/cow: field 'image.picture': no file 'assets/images/nope.png'"},
      {"missing sound", sceneWith(R"({ "name": "cow", "audio": { "clip": "sounds/baa.wav" } })"),
       file + "root/cow: field 'audio.clip': no file 'assets/sounds/baa.wav'"},
  };
  const ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    files.scene("T", c.sceneText);
    EXPECT_EQ(lines(files.loader(registry).check("T")), std::vector<std::string>{c.expected});
    SceneLoader loading = files.loader(registry);
    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its own,
    // where a variable declared inside would be lost.
    std::unique_ptr<Scene> scene;
    ASSERT_NO_THROW(scene = loading.load("T", stage.platform));
    ASSERT_NE(scene->find("cow"), nullptr);
    // The load leaves exactly one note: the check's line with a suffix, so "no file
    // 'assets/images/nope.png'" is followed by "; playing on without it".
    EXPECT_EQ(scene->notes, std::vector<std::string>{c.expected + "; playing on without it"});
  }
}

// Four faults in one object must all come out, which shows that the check goes on after the first
// one.
TEST(SceneFaults, EveryFaultOfAFileIsReportedInOrder) {
  SceneFiles files;
  // In the items list "plain" resolves and "twin" doesn't, so the list adds one fault, not two.
  files.scene("T", sceneWith(R"({ "name": "cow", "imag": {},
      "collider": { "layer": "nope" },
      "scripts": [ { "class": "Probe", "fields": { "target": "ghost", "items": ["plain", "twin"] } } ] })"));
  const ScriptRegistry registry = probeRegistry();
  // The same loader checks and then loads. The load must again report four faults, so those of the
  // check may not pile up in it.
  SceneLoader loader = files.loader(registry);
  const std::vector<std::string> expected{
      "data/scenes/T.json: root/cow: unknown key 'imag'",
      "data/scenes/T.json: root/cow: field 'collider.layer': unknown layer 'nope'",
      "data/scenes/T.json: root/cow: field 'target': no object 'ghost'",
      "data/scenes/T.json: root/cow: field 'items': ambiguous name 'twin' (2 objects): use a path such as 'root/a/twin'",
  };
  EXPECT_EQ(lines(loader.check("T")), expected);
  ScriptFixture stage;
  try {
    loader.load("T", stage.platform);
    ADD_FAILURE() << "expected the scene to be refused";
  } catch (const SceneDataError& e) {
    // The exception carries the whole list in faults(), while what() holds just the first line.
    EXPECT_EQ(lines(e.faults()), expected);
    EXPECT_EQ(std::string(e.what()), expected.front());
  }
}

// Both kinds of circle have to be cut at the first repeat, as following the references would not
// come to an end.
TEST(SceneFaults, TemplatesAndPrefabsThatContainThemselvesAreFaults) {
  SceneFiles files;
  // The inner child names the prefab it is part of, so expanding it leads straight back to the
  // same file.
  files.prefab("loop", R"({ "name": "loop", "children": [ { "name": "inner", "prefab": "loop" } ] })");
  // cow takes template a, a takes b, and b takes a again: the second visit to a is where the
  // circle is noticed, and the fault names it. The extra text holds two objects here, cow and then
  // ring, and the faults follow that order.
  files.scene("T", sceneWith(R"({ "name": "cow", "template": "a" }, { "name": "ring", "prefab": "loop" })",
                             R"("templates": { "a": { "template": "b" }, "b": { "template": "a" } },)"));
  const ScriptRegistry registry = probeRegistry();
  // The second fault names the prefab's file because the repeated reference is written there, but
  // its object path runs through the scene: the prefab's root goes by the name of the object using
  // it, ring, not loop.
  EXPECT_EQ(lines(files.loader(registry).check("T")),
            (std::vector<std::string>{
                "data/scenes/T.json: root/cow: field 'template': templates name each other in a circle through 'a'",
                "data/prefabs/loop.json: root/ring/inner: field 'prefab': prefab 'loop' contains itself"}));
}

TEST(SceneFaults, MissingSceneFileIsOneFault) {
  SceneFiles files;
  const ScriptRegistry registry = probeRegistry();
  // The scenes folder exists and is empty. A missing file comes back as a fault in the list, not
  // as an exception from check.
  EXPECT_EQ(lines(files.loader(registry).check("Nowhere")),
            std::vector<std::string>{"data/scenes/Nowhere.json: no such scene file"});
}

TEST(SceneFaults, PrefabSyntaxErrorNamesThePrefabFileWithLine) {
  SceneFiles files;
  files.prefab("controls", "{\n  \"name\": \"controls\"\n  \"children\": []\n}");
  files.scene("T", sceneWith(R"({ "name": "ctl", "prefab": "controls" })"));
  const ScriptRegistry registry = probeRegistry();
  const auto found = lines(files.loader(registry).check("T"));
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  // rfind with position 0 can match at the very start alone, which makes this a test for a prefix.
  // The rest of the parser's message is left open.
  EXPECT_EQ(found.front().rfind("data/prefabs/controls.json:3:12: syntax error", 0), 0u) << found.front();
}

TEST(SceneFaults, DefaultsAreCheckedOnceUnderTheirClass) {
  SceneFiles files;
  // Together with the built-in "probe" object this makes two Probe scripts that take the same
  // faulty default. One line under defaults/Probe is expected, not one per script. "pic" exists
  // but has an image and no audio.
  files.scene("T", sceneWith(R"({ "name": "p2", "scripts": [ { "class": "Probe" } ] })",
                             R"("defaults": { "Probe": { "sound": "pic" } },)"));
  const ScriptRegistry registry = probeRegistry();
  EXPECT_EQ(
      lines(files.loader(registry).check("T")),
      std::vector<std::string>{"data/scenes/T.json: defaults/Probe: field 'sound': 'root/pic' has no audio source"});
}

TEST(SceneFaults, ValidateAllChecksEverySceneAndConfig) {
  SceneFiles files;
  files.scene("A", sceneWith(R"({ "name": "cow", "template": "x" })"));
  files.scene("B Scene", sceneWith(R"({ "name": "cow" })"));
  // A lone brace: the text ends after column 1, so the error is placed at 1:2.
  files.scene("C", "{");
  files.config("ads.json", R"({ "primary": "real" })");
  const ScriptRegistry registry = probeRegistry();
  const auto found = lines(validateAll(files.dataDir(), files.assetsDir(), registry));
  // Three faults from four files: "B Scene" is valid and adds none. Scenes come in name order, and
  // the config file follows them.
  ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0], "data/scenes/A.json: root/cow: field 'template': unknown template 'x'");
  EXPECT_EQ(found[1].rfind("data/scenes/C.json:1:2: syntax error", 0), 0u) << found[1];
  EXPECT_EQ(found[2], "data/config/ads.json: field 'primary': expected \"none\" or \"demo\"");
}

TEST(SceneFaults, SceneNamesListEveryFileSorted) {
  SceneFiles files;
  // Written in reverse alphabetical order, so a list in order of writing would fail. The names
  // come back without the .json ending and with their spaces.
  files.scene("Selection Scene", "{}");
  files.scene("CowScene", "{}");
  const ScriptRegistry registry = probeRegistry();
  EXPECT_EQ(files.loader(registry).sceneNames(), (std::vector<std::string>{"CowScene", "Selection Scene"}));
}

}  // namespace
}  // namespace farm::testing
