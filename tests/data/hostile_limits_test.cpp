// Files written to ask more than the game can give: chains of references that
// would recurse once per link, and scenes that would load physics past a frame.
// Each is refused up front with one line; what a scene may hold still loads.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/scene_files.h"
#include "engine/data/game_config.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

const std::string kFile = "data/scenes/T.json: ";

// Templates t0 .. t(n-1), each naming the next; the last names none.
std::string templateChain(int n) {
  std::string out = "\"templates\": { ";
  for (int i = 0; i < n; ++i) {
    out += "\"t" + std::to_string(i) + "\": { ";
    if (i + 1 < n) out += "\"template\": \"t" + std::to_string(i + 1) + "\", ";
    out += "\"position\": [" + std::to_string(i) + ", 0, 0] }" + (i + 1 < n ? ", " : " ");
  }
  return out + "},";
}

// Prefabs p0 .. p(n-1) whose roots each place the next.
void prefabChain(const SceneFiles& files, int n) {
  for (int i = 0; i < n; ++i)
    files.prefab("p" + std::to_string(i), i + 1 < n ? "{ \"prefab\": \"p" + std::to_string(i + 1) + "\" }"
                                                    : std::string("{ \"name\": \"end\" }"));
}

struct ChainCase {
  const char* what;
  std::string sceneText;
  int prefabs = 0;  // a chain of this many prefab files beside the scene
  std::string expected;
};

TEST(HostileLimits, ChainsOfReferencesAreBoundedWithOneLine) {
  const std::vector<ChainCase> cases{
      {"nine hundred templates each naming the next",
       "{ " + templateChain(900) + R"( "objects": [ { "name": "a", "template": "t0" } ] })", 0,
       kFile + "a: field 'template': templates name one another more than 16 deep, from 't0'"},
      {"twenty thousand templates, each looked up among all the others",
       "{ " + templateChain(20000) + R"( "objects": [ { "name": "a", "template": "t0" } ] })", 0,
       "data/scenes/T.json: an object with more than 1000 keys"},
      {"seventeen templates, one past the bound",
       "{ " + templateChain(17) + R"( "objects": [ { "name": "a", "template": "t0" } ] })", 0,
       kFile + "a: field 'template': templates name one another more than 16 deep, from 't0'"},
      {"two thousand prefabs whose roots each place the next", R"({ "objects": [ { "name": "a", "prefab": "p0" } ] })",
       2000, "data/prefabs/p15.json: a: field 'prefab': prefabs placed one inside the next more than 16 deep"},
      {"a template that places a prefab chain",
       R"({ "templates": { "t": { "prefab": "p0" } }, "objects": [ { "name": "a", "template": "t" } ] })", 40,
       "data/prefabs/p15.json: a: field 'prefab': prefabs placed one inside the next more than 16 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    prefabChain(files, c.prefabs);
    files.scene("T", c.sceneText);
    expectRefused(files, c.expected);
  }
}

TEST(HostileLimits, ChainsWithinTheBoundApplyEveryLink) {
  const ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
  SceneFiles files;
  prefabChain(files, 16);
  // t0 names t1 ... t15: the nearest link's position wins, the farthest one's picture still comes through.
  std::string chain = templateChain(16);
  chain.replace(chain.find("\"position\": [15, 0, 0]"), 22, R"("image": { "picture": "images/cow.png" })");
  files.scene("T",
              "{ " + chain + R"( "objects": [ { "name": "a", "template": "t0" }, { "name": "b", "prefab": "p0" } ] })");
  EXPECT_EQ(lines(files.loader(registry).check("T")), std::vector<std::string>{});
  SceneLoader loading = files.loader(registry);
  const auto scene = loading.load("T", stage.platform);
  const GameObject* a = scene->find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position().x, 0.0f);
  EXPECT_NE(a->image(), nullptr);
  EXPECT_NE(scene->find("b"), nullptr);
}

TEST(HostileLimits, TemplatesInACircleStillSayCircle) {
  const ScriptRegistry registry = probeRegistry();
  SceneFiles files;
  files.scene("T", R"({ "templates": { "x": { "template": "y" }, "y": { "template": "x" } },
                        "objects": [ { "name": "a", "template": "x" } ] })");
  EXPECT_EQ(lines(files.loader(registry).check("T")),
            std::vector<std::string>{kFile + "a: field 'template': templates name each other in a circle through 'x'"});
}

// `n` props under "root", each with the keys `keys(i)` gives it.
std::string props(int n, const std::function<std::string(int)>& keys, const std::string& top = "") {
  std::string children;
  for (int i = 0; i < n; ++i)
    children += (i ? ", " : "") + std::string("{ \"name\": \"p") + std::to_string(i) + "\"" + keys(i) + " }";
  return "{ " + top + R"( "objects": [ { "name": "root", "children": [ )" + children + " ] } ] }";
}

std::string at(int i, int spacing) { return ", \"position\": [" + std::to_string(i * spacing) + ", 0, 0]"; }

const std::string kFalling = R"(, "collider": { "size": [10, 10] }, "body": {})";

TEST(HostileLimits, PhysicsLoadAScenePlaysIsBoundedUpFront) {
  const std::vector<ChainCase> cases{
      {"a thousand falling props on one spot", props(1000, [](int) { return kFalling; }), 0,
       kFile + "root/p23: field 'collider': more than 256 pairs of colliders overlap at the start, one of them falling "
               "(bodies piled on one spot?)"},
      {"twenty-four on one spot: 276 pairs", props(24, [](int) { return kFalling; }), 0,
       kFile + "root/p23: field 'collider': more than 256 pairs of colliders overlap at the start, one of them falling "
               "(bodies piled on one spot?)"},
      {"falling props piled on a static floor through their parent's scale",
       R"({ "objects": [ { "name": "floor", "collider": { "size": [1000, 10] } },
                         { "name": "root", "scale": 10, "children": [ )" +
           [] {
             std::string c;
             for (int i = 0; i < 300; ++i)
               c += (i ? ", " : "") + std::string(R"({ "name": "p", "position": [)") + std::to_string(i % 30) +
                    R"(, 0, 0], "collider": { "size": [1, 1] }, "body": {} })";
             return c;
           }() +
           " ] } ] }",
       0,
       kFile + "root/p: field 'collider': more than 256 pairs of colliders overlap at the start, one of them falling "
               "(bodies piled on one spot?)"},
      {"a thousand and one bodies, spread out", props(1001, [](int i) { return at(i, 20) + kFalling; }), 0,
       kFile + "root/p1000: field 'body': more than 1000 objects with a collider or a body in one scene"},
      {"a thousand and one colliders, spread out", props(1001, [](int i) { return at(i, 20) + R"(, "collider": {})"; }),
       0, kFile + "root/p1000: field 'collider': more than 1000 objects with a collider or a body in one scene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles files;
    files.scene("T", c.sceneText);
    expectRefused(files, c.expected);
  }
}

// Overlaps that cost physics nothing at the start, and the most a scene may hold.
TEST(HostileLimits, PilesPhysicsDoesNotPushApartLoad) {
  const std::vector<std::pair<const char*, std::string>> cases{
      {"a thousand bodies, spread out", props(1000, [](int i) { return at(i, 20) + kFalling; })},
      {"twenty-three on one spot: 253 pairs", props(23, [](int) { return kFalling; })},
      {"sensors on one spot", props(100, [](int) { return R"(, "collider": { "sensor": true }, "body": {})"; })},
      {"switched off on one spot", props(100, [](int) { return R"(, "active": false)" + kFalling; })},
      {"colliders switched off on one spot",
       props(100, [](int) { return R"(, "collider": { "enabled": false }, "body": {})"; })},
      {"static colliders on one spot", props(100, [](int) { return R"(, "collider": {})"; })},
      {"kinematic bodies on one spot",
       props(100, [](int) { return R"(, "collider": {}, "body": { "type": "kinematic" })"; })},
      {"falling props on a layer that ignores itself",
       props(
           100, [](int) { return std::string(R"(, "collider": { "layer": "a" }, "body": {})"); },
           R"("physics": { "layers": ["default", "a"], "ignore": [["a", "a"]] },)")},
      {"one falling body of many colliders", R"({ "objects": [ { "name": "cart", "body": {}, "children": [ )" +
                                                 [] {
                                                   std::string c;
                                                   for (int i = 0; i < 100; ++i)
                                                     c += (i ? ", " : "") +
                                                          std::string(R"({ "name": "part", "collider": {} })");
                                                   return c;
                                                 }() +
                                                 " ] } ] }"},
  };
  const ScriptRegistry registry = probeRegistry();
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    SceneFiles files;
    files.scene("T", text);
    EXPECT_EQ(lines(files.loader(registry).check("T")), std::vector<std::string>{});
  }
}

// A store link is handed to the system's browser opener: only a plain https address passes.
TEST(HostileLimits, StoreLinksAreWellFormedWebAddresses) {
  struct AddressCase {
    std::string json;  // as written in links.json
    bool passes;
  };
  const std::vector<AddressCase> cases{
      {R"("https://example.org/game")", true},
      {R"("https://play.example.org:8443/apps/details?id=farm.play&hl=en#top")", true},
      {R"("https://example.org/a%20b")", true},
      {R"("https://localhost")", true},
      {R"("https://")", false},
      {R"("https:///path")", false},
      {R"("https://example.org/a b")", false},
      {R"("https://exa mple.org")", false},
      {R"(" https://example.org")", false},
      {R"("https://example.org/\n--user-data-dir=/tmp")", false},
      {R"("https://example.org/\t")", false},
      {R"("https://example.org/\u0000.exe")", false},
      {R"("https://example.org/\u001b[2J")", false},
      {R"("https://example.org/caf\u00e9")", false},
      {R"("https://example.org/100%")", false},
      {R"("https://user:secret@example.org/")", false},
      {R"("https://example.org:0/")", false},
      {R"("https://example.org:99999/")", false},
      {R"("https://example.org:/")", false},
      {R"("https://-example.org/")", false},
      {R"("https://example..org/")", false},
      {R"("https://example.org./")", false},
      {R"("https://[::1]/")", false},
      {R"("https://example.org/`id`")", false},
      {R"("https://example.org/\"quoted\"")", false},
      {R"("https://example.org/<script>")", false},
      {R"x("https://example.org/$(id)")x", false},
      {R"("https://example.org/'x'")", false},
      {R"("https://example.org/a;b")", false},
      {R"("https://example.org/a!b*c")", false},
      {R"("HTTPS://example.org")", false},
      {R"("http://example.org")", false},
      {R"x("javascript:alert(1)")x", false},
      {"\"https://" + std::string(3000, 'a') + ".org\"", false},
      {"\"https://example.org/" + std::string(3000, 'a') + "\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    SceneFiles files;
    files.config("links.json", "{ \"developer\": " + c.json + " }");
    const GameConfigLoad load = loadGameConfig(files.dataDir());
    if (c.passes) {
      EXPECT_EQ(lines(load.faults), std::vector<std::string>{});
      EXPECT_NE(load.config.links.address(StoreLink::Developer), "");
    } else {
      EXPECT_EQ(lines(load.faults),
                std::vector<std::string>{"data/config/links.json: field 'developer': expected an https:// address"});
      EXPECT_EQ(load.config.links.address(StoreLink::Developer), "");
    }
  }
}

}  // namespace
}  // namespace farm::testing
