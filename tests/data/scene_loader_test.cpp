// What a clean scene file builds: objects in order, transforms, components with
// their values, scripts with fields bound, templates, defaults and prefabs.
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "data/scene_files.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Writes the text as scene "T" and loads it with a new loader. The returned scene belongs to the
  // test, whose locals are destroyed before the fixture, so the stage it was loaded with outlives
  // it.
  std::unique_ptr<Scene> load(const std::string& text) {
    files.scene("T", text);
    SceneLoader loader = files.loader(registry);
    try {
      return loader.load("T", stage.platform);
    } catch (const SceneDataError& e) {
      // Records the fault line and then rethrows: there is no scene to return, and the exception
      // ends the test.
      ADD_FAILURE() << "refused: " << e.what();
      throw;
    }
  }
  // Takes a full path or a name that is unique in the scene. A missing object throws, so that
  // callers can use the reference without a null test of their own.
  GameObject& at(const Scene& scene, const std::string& path) {
    GameObject* o = scene.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  SceneFiles files;
  ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
};

TEST_F(SceneLoaderTest, ObjectsKeepFileOrderAndTransforms) {
  auto scene = load(R"({ "objects": [
    { "name": "root", "scale": 0.1041667, "children": [
      { "name": "a", "position": [1, 2], "rotation": [0, 0, 30], "scale": [2, 3, 4], "active": false },
      { "name": "b", "position": [1, 2, 3] } ] },
    { "name": "second" } ] })");
  // The list runs depth first, with parents before their children: root at 0, a at 1, b at 2 and
  // second at 3. The roots are counted apart, and there are two of them.
  ASSERT_EQ(scene->objects().size(), 4u);
  EXPECT_EQ(scene->objects()[1]->path(), "root/a");
  EXPECT_EQ(scene->objects()[3]->path(), "second");
  EXPECT_EQ(scene->roots().size(), 2u);
  const GameObject& root = at(*scene, "root");
  // A single number for scale fills all three axes.
  EXPECT_EQ(root.localScale(), glm::vec3(0.1041667f));
  const GameObject& a = at(*scene, "a");
  // Two numbers leave z at 0, whereas b below gives three and keeps its own z.
  EXPECT_EQ(a.localPosition(), glm::vec3(1, 2, 0));
  EXPECT_EQ(a.localEulerAngles(), glm::vec3(0, 0, 30));
  EXPECT_EQ(a.localScale(), glm::vec3(2, 3, 4));
  EXPECT_FALSE(a.activeSelf());
  EXPECT_EQ(at(*scene, "b").localPosition(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(at(*scene, "b").activeSelf());
}

TEST_F(SceneLoaderTest, ComponentsCarryExactValues) {
  // Nearly every value is chosen to be unlike its neighbours, so that a key read into the wrong
  // member shows up. Flags are set both ways for the same reason.
  auto scene = load(R"({
    "physics": { "layers": ["default", "animals"] },
    "objects": [ { "name": "cow",
      "image": { "picture": "images/cow.png", "size": [30, 40], "pivot": [0, 1], "color": [10, 20, 30, 40],
                 "enabled": false, "raycast": false, "touch": 120, "wiggle": true },
      "collider": { "size": [5, 6], "offset": [1, -1], "enabled": false, "sensor": true, "layer": "animals" },
      "body": { "type": "kinematic", "gravity": 0, "freezeX": true, "freezeY": true, "freezeRotation": false },
      "button": { "enabled": false, "disabledTint": [200, 190, 180, 128] },
      "audio": { "clip": "sounds/moo.wav", "loop": true, "volume": 0.5, "playOnAwake": true, "playOnContact": true,
                 "playOnTap": true, "length": 2.5 },
      "particles": { "picture": "images/cow.png", "count": 3, "duration": 1, "speed": 4, "spread": 90,
                     "direction": 45, "gravity": 9, "lifetime": 2, "size": 7, "fade": false, "color": [1, 2, 3, 4] },
      "animator": { "start": "shake", "states": { "shake": { "length": 0.4, "loop": true,
          "tracks": [ { "target": "", "property": "rotation", "keys": [[0.2, 0, 0, 10], [0, 0, 0, 0]] },
                      { "property": "alpha", "keys": [[0, 255]] } ] } } } } ] })");
  const GameObject& cow = at(*scene, "cow");
  // Fatal, because the lines below follow these pointers without looking again.
  ASSERT_TRUE(cow.image() && cow.collider() && cow.body() && cow.button() && cow.audio() && cow.particles() &&
              cow.animator());
  EXPECT_EQ(cow.image()->picture, "images/cow.png");
  EXPECT_EQ(cow.image()->size, glm::vec2(30, 40));
  EXPECT_EQ(cow.image()->pivot, glm::vec2(0, 1));
  EXPECT_EQ(cow.image()->color(), (Color32{10, 20, 30, 40}));
  EXPECT_FALSE(cow.image()->enabled());
  EXPECT_FALSE(cow.image()->raycastTarget);
  EXPECT_EQ(cow.image()->touchSide, 120.0f);
  EXPECT_TRUE(cow.image()->wiggleOnTap);
  EXPECT_EQ(cow.collider()->size, glm::vec2(5, 6));
  EXPECT_EQ(cow.collider()->offset, glm::vec2(1, -1));
  EXPECT_FALSE(cow.collider()->enabled());
  EXPECT_TRUE(cow.collider()->sensor);
  // A layer is stored as its index in the "layers" list: "default" is 0 and "animals" is 1.
  EXPECT_EQ(cow.collider()->layer, 1);
  EXPECT_EQ(cow.body()->type, BodyType::Kinematic);
  EXPECT_EQ(cow.body()->gravityScale(), 0.0f);
  EXPECT_EQ(cow.body()->constraints(),
            (BodyConstraints{.freezePositionX = true, .freezePositionY = true, .freezeRotation = false}));
  EXPECT_FALSE(cow.button()->enabled());
  EXPECT_EQ(cow.button()->disabledTint, (Color32{200, 190, 180, 128}));
  EXPECT_EQ(cow.audio()->clip, "sounds/moo.wav");
  EXPECT_TRUE(cow.audio()->loop);
  EXPECT_EQ(cow.audio()->volume, 0.5f);
  EXPECT_TRUE(cow.audio()->playOnAwake);
  EXPECT_TRUE(cow.audio()->playOnContact);
  EXPECT_TRUE(cow.audio()->playOnTap);
  EXPECT_FALSE(cow.audio()->isPlaying()) << "playing on awake is the audio system's job";
  EXPECT_EQ(cow.audio()->length, 2.5f);
  const ParticleSettings& p = cow.particles()->settings;
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.duration, 1.0f);
  EXPECT_EQ(p.speed, 4.0f);
  EXPECT_EQ(p.spread, 90.0f);
  EXPECT_EQ(p.direction, 45.0f);
  EXPECT_EQ(p.gravity, 9.0f);
  EXPECT_EQ(p.lifetime, 2.0f);
  EXPECT_EQ(p.size, 7.0f);
  EXPECT_FALSE(p.fade);
  EXPECT_EQ(p.color, (Color32{1, 2, 3, 4}));
  const Animator& anim = *cow.animator();
  ASSERT_TRUE(anim.controller);
  EXPECT_TRUE(anim.enabled());
  // The start state is already current once the load returns, with no update in between.
  EXPECT_EQ(anim.currentState(), "shake");
  const AnimationState* shake = anim.controller->find("shake");
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->length, 0.4f);
  EXPECT_TRUE(shake->loop);
  ASSERT_EQ(shake->tracks.size(), 2u);
  EXPECT_EQ(shake->tracks[0].property, AnimatedProperty::Rotation);
  ASSERT_EQ(shake->tracks[0].keys.size(), 2u);
  // A key is written as time first and then its values. The file gives 0.2 before 0, so after
  // sorting the key at 0 comes first and the one holding a rotation of 10 about z moves to index
  // 1.
  EXPECT_EQ(shake->tracks[0].keys[0].time, 0.0f) << "keys are sorted by time";
  EXPECT_EQ(shake->tracks[0].keys[1].value, glm::vec3(0, 0, 10));
  EXPECT_EQ(shake->tracks[1].property, AnimatedProperty::Alpha);
  // An alpha key has one value after its time, and that value is kept in x.
  EXPECT_EQ(shake->tracks[1].keys[0].value.x, 255.0f);
}

TEST_F(SceneLoaderTest, DisabledAnimatorWaitsWithoutPlaying) {
  auto scene = load(R"({ "objects": [ { "name": "cow",
      "animator": { "enabled": false, "start": "shake", "states": { "shake": {} } } } ] })");
  const Animator& anim = *at(*scene, "cow").animator();
  EXPECT_FALSE(anim.enabled());
  // The start state is named in the file, yet it must not count as played while the animator is
  // disabled.
  EXPECT_EQ(anim.timesPlayed("shake"), 0);
}

TEST_F(SceneLoaderTest, FieldsBindByUniqueNameOrPathWithNullsKept) {
  // "twin" exists under a and under b, so it has to be given by path, while "solo" is unique and
  // its name is enough. The probe mixes both forms, and its lists hold nulls.
  auto scene = load(R"({ "objects": [ { "name": "root", "children": [
      { "name": "a", "children": [ { "name": "twin" } ] },
      { "name": "b", "children": [ { "name": "twin", "image": {} } ] },
      { "name": "solo", "audio": {} },
      { "name": "probe", "scripts": [ { "class": "Probe", "fields": {
          "target": "root/b/twin", "picture": "root/b/twin", "sound": "solo",
          "items": ["solo", null, "root/a/twin"], "pictures": [null] } } ] },
      { "name": "empty", "scripts": [ { "class": "Probe", "fields": { "target": null } } ] } ] } ] })");
  const auto* probe = at(*scene, "probe").script<Probe>();
  ASSERT_TRUE(probe);
  // pointer() hands out the raw pointer and is used here because it can be compared even when
  // empty. get() and the index operator throw on an empty reference, which the end of this test
  // relies on.
  EXPECT_EQ(probe->target.pointer(), &at(*scene, "root/b/twin"));
  // The file names an object here too. The type of the field decides which of its components is
  // bound: the image for a picture, the audio source for a sound.
  EXPECT_EQ(probe->picture.pointer(), at(*scene, "root/b/twin").image());
  EXPECT_EQ(probe->sound.pointer(), at(*scene, "solo").audio());
  ASSERT_EQ(probe->items.size(), 3u);
  EXPECT_EQ(probe->items.items()[0], &at(*scene, "solo"));
  // A null keeps its place in the list, so the entries after it hold their index and the size
  // stays 3.
  EXPECT_EQ(probe->items.items()[1], nullptr);
  EXPECT_EQ(probe->items.items()[2], &at(*scene, "root/a/twin"));
  EXPECT_EQ(probe->pictures.size(), 1u);
  const auto* empty = at(*scene, "empty").script<Probe>();
  EXPECT_FALSE(empty->target);
  // A field that is left out ends up as empty as "target", which was given as null.
  EXPECT_FALSE(empty->sound);
  try {
    (void)empty->target.get();
    ADD_FAILURE() << "an empty field must throw";
  } catch (const MissingReference& e) {
    EXPECT_EQ(e.field(), "target") << "fields carry their names for the run-time line";
  }
  try {
    (void)probe->items[1];
    ADD_FAILURE() << "a null entry must throw";
  } catch (const MissingReference& e) {
    // For a list entry the name includes the index, so the message leads to the exact place in the
    // file.
    EXPECT_EQ(e.field(), "items[1]");
  }
}

TEST_F(SceneLoaderTest, ScriptsAttachInOrderWithEnabledFlag) {
  auto scene = load(R"({ "objects": [ { "name": "p",
      "scripts": [ { "class": "Probe", "enabled": false }, { "class": "Other" } ] } ] })");
  const GameObject& p = at(*scene, "p");
  ASSERT_EQ(p.scripts().size(), 2u);
  EXPECT_EQ(p.scripts()[0]->scriptClass().name, "Probe");
  EXPECT_FALSE(p.scripts()[0]->enabled());
  // Compares addresses: the script must point back at the object in the scene, not at a copy.
  EXPECT_EQ(&p.scripts()[0]->gameObject(), &p);
  EXPECT_EQ(p.scripts()[1]->scriptClass().name, "Other");
  EXPECT_TRUE(p.scripts()[1]->enabled());
}

TEST_F(SceneLoaderTest, DefaultsFillEveryInstanceOfTheirClassAndOwnFieldsWin) {
  // p1 states no fields and takes both defaults. p2 states "target" and so replaces x by y, but
  // still gets its items from the defaults, as the override works field by field.
  auto scene = load(R"({
    "defaults": { "Probe": { "target": "x", "items": ["x", "y"] } },
    "objects": [ { "name": "x" }, { "name": "y" },
      { "name": "p1", "scripts": [ { "class": "Probe" } ] },
      { "name": "p2", "scripts": [ { "class": "Probe", "fields": { "target": "y" } } ] },
      { "name": "o", "scripts": [ { "class": "Other" } ] } ] })");
  const auto* p1 = at(*scene, "p1").script<Probe>();
  const auto* p2 = at(*scene, "p2").script<Probe>();
  EXPECT_EQ(p1->target.pointer(), &at(*scene, "x"));
  EXPECT_EQ(p2->target.pointer(), &at(*scene, "y"));
  EXPECT_EQ(p2->items.items(), (std::vector<GameObject*>{&at(*scene, "x"), &at(*scene, "y")}));
  EXPECT_FALSE(at(*scene, "o").script<Other>()->target) << "defaults belong to one class";
}

TEST_F(SceneLoaderTest, TemplatesMergeComponentsKeyByKeyAndNest) {
  // Three layers meet in cow: base, then animal over it, then its own keys. For scale, 2 from base
  // gives way to 0.5 from animal. For the collider, the size comes from base and the sensor flag
  // from cow, so a component named again is merged and not replaced.
  auto scene = load(R"({
    "templates": {
      "base": { "collider": { "size": [1, 1], "sensor": true }, "active": false, "scale": 2 },
      "animal": { "template": "base", "image": { "picture": "images/cow.png", "size": [10, 10] }, "scale": 0.5,
                  "children": [ { "name": "tail" } ] } },
    "objects": [
      { "name": "cow", "template": "animal", "image": { "size": [20, 20] }, "collider": { "sensor": false } },
      { "name": "calf", "template": "animal", "active": true, "children": [ { "name": "ear" } ] } ] })");
  const GameObject& cow = at(*scene, "cow");
  EXPECT_EQ(cow.image()->picture, "images/cow.png") << "template key kept";
  EXPECT_EQ(cow.image()->size, glm::vec2(20, 20)) << "own key wins";
  EXPECT_EQ(cow.collider()->size, glm::vec2(1, 1)) << "from the nested template";
  EXPECT_FALSE(cow.collider()->sensor);
  EXPECT_FALSE(cow.activeSelf());
  EXPECT_EQ(cow.localScale(), glm::vec3(0.5f)) << "the nearer template wins";
  ASSERT_EQ(cow.childCount(), 1u);
  EXPECT_EQ(cow.child(0).name(), "tail");
  const GameObject& calf = at(*scene, "calf");
  // base switches objects off. cow inherits that, while calf overrides it with its own "active"
  // key.
  EXPECT_TRUE(calf.activeSelf());
  ASSERT_EQ(calf.childCount(), 1u) << "own children replace a template's";
  EXPECT_EQ(calf.child(0).name(), "ear");
}

TEST_F(SceneLoaderTest, PrefabChildrenComeFirstThenOwnChildren) {
  // The prefab brings a position, a template of its own and two children. The scene below uses no
  // template, so "btn" can be found in the prefab alone.
  files.prefab("controls", R"({ "name": "controls", "position": [5, 5],
    "templates": { "btn": { "image": { "size": [7, 7] }, "button": {} } },
    "children": [ { "name": "back", "template": "btn" }, { "name": "next", "template": "btn" } ] })");
  auto scene = load(R"({ "objects": [ { "name": "root", "children": [
      { "name": "ctl", "prefab": "controls", "position": [1, 1], "children": [ { "name": "extra" } ] } ] } ] })");
  const GameObject& ctl = at(*scene, "root/ctl");
  // The object's own position replaces the prefab's [5, 5].
  EXPECT_EQ(ctl.localPosition(), glm::vec3(1, 1, 0));
  // Two children from the prefab and then one of its own. This differs from templates, where an
  // object's own children take the place of the inherited ones.
  ASSERT_EQ(ctl.childCount(), 3u);
  // The path has the name given in the scene, ctl, and not the prefab's own root name, controls.
  EXPECT_EQ(ctl.child(0).path(), "root/ctl/back");
  EXPECT_EQ(ctl.child(1).name(), "next");
  EXPECT_EQ(ctl.child(2).name(), "extra");
  ASSERT_TRUE(ctl.child(0).image());
  EXPECT_EQ(ctl.child(0).image()->size, glm::vec2(7, 7)) << "a prefab's own templates apply inside it";
}

TEST_F(SceneLoaderTest, TemplateMayNameAPrefabAndOwnKeysStillWin) {
  files.prefab("gate", R"({ "name": "gate", "image": { "picture": "images/cow.png", "size": [3, 3] } })");
  // The size goes from [3, 3] in the prefab to [4, 4] in the template. The picture is stated in
  // the prefab alone and survives both steps, and the scale is added by the object itself.
  auto scene = load(R"({ "templates": { "gateT": { "prefab": "gate", "image": { "size": [4, 4] } } },
    "objects": [ { "name": "g", "template": "gateT", "scale": 2 } ] })");
  const GameObject& g = at(*scene, "g");
  ASSERT_TRUE(g.image());
  EXPECT_EQ(g.image()->picture, "images/cow.png");
  EXPECT_EQ(g.image()->size, glm::vec2(4, 4)) << "the template applies over the prefab";
  EXPECT_EQ(g.localScale(), glm::vec3(2.0f));
}

TEST_F(SceneLoaderTest, ButtonBindingsCallTheNamedInstance) {
  // A binding reads object, colon, class, dot, method. An event takes one such text or a list of
  // them, and an empty list leaves it without bindings. p2 carries Other in front of Probe, so the
  // script has to be found by its class and not by its position.
  auto scene = load(R"({ "objects": [
      { "name": "p1", "scripts": [ { "class": "Probe" } ] },
      { "name": "p2", "scripts": [ { "class": "Other" }, { "class": "Probe" } ] },
      { "name": "btn", "button": { "click": "p2:Probe.Ping", "press": ["p1:Probe.Pong", "p2:Probe.Pong"],
                                   "release": [] } } ] })");
  const Button& button = *at(*scene, "btn").button();
  // Does what a button press would: looks the method up by name in the class of the bound script
  // and calls it on that very instance.
  auto fire = [](const std::vector<MethodBinding>& bindings) {
    for (const auto& b : bindings) b.script->scriptClass().method(b.method)->call(*b.script);
  };
  fire(button.onClick);
  fire(button.onPress);
  EXPECT_TRUE(button.onRelease.empty());
  const auto* p1 = at(*scene, "p1").script<Probe>();
  const auto* p2 = at(*scene, "p2").script<Probe>();
  // "click" names p2 alone, so p1 stays at 0 pings. "press" names both, so each has one pong.
  EXPECT_EQ(p1->pings, 0);
  EXPECT_EQ(p2->pings, 1);
  EXPECT_EQ(p1->pongs, 1);
  EXPECT_EQ(p2->pongs, 1);
}

TEST_F(SceneLoaderTest, CameraPhysicsAndLayerMatrix) {
  auto scene = load(R"({
    "camera": { "centre": [1, 2], "view": [100, 50], "distance": 40 },
    "physics": { "gravity": [0, -10], "layers": ["default", "animals", "props"],
                 "ignore": [["animals", "animals"], ["props", "animals"]] },
    "objects": [ { "name": "box", "collider": { "layer": "props" } }, { "name": "plain", "collider": {} } ] })");
  EXPECT_EQ(scene->camera.centre, glm::vec2(1, 2));
  EXPECT_EQ(scene->camera.viewSize, glm::vec2(100, 50));
  EXPECT_EQ(scene->camera.distance, 40.0f);
  EXPECT_EQ(scene->physics.gravity, glm::vec2(0, -10));
  const CollisionLayers& layers = scene->physics.layers;
  EXPECT_EQ(layers.names, (std::vector<std::string>{"default", "animals", "props"}));
  // The indices follow the list: default 0, animals 1, props 2. The pair of animals with itself is
  // on the ignore list.
  EXPECT_FALSE(layers.collide(1, 1));
  // The file gives this pair as props and animals, that is 2 and 1, and it is asked for here as 1
  // and 2: the order within a pair doesn't matter.
  EXPECT_FALSE(layers.collide(1, 2));
  // Pairs that aren't listed still collide, including a layer with itself.
  EXPECT_TRUE(layers.collide(2, 2));
  EXPECT_TRUE(layers.collide(0, 1));
  EXPECT_EQ(at(*scene, "box").collider()->layer, 2);
  // A collider that names no layer gets index 0.
  EXPECT_EQ(at(*scene, "plain").collider()->layer, 0);
}

TEST_F(SceneLoaderTest, EmptyFileGivesDefaultsAndNoObjects) {
  auto scene = load("{}");
  // The file states no name, so it comes from the one the scene was loaded by.
  EXPECT_EQ(scene->name(), "T");
  EXPECT_TRUE(scene->objects().empty());
  EXPECT_EQ(scene->camera.viewSize, glm::vec2(200, 112.5f));
  // Without a physics block there is still one layer, so a collider's index 0 has an entry to
  // refer to.
  EXPECT_EQ(scene->physics.layers.names, std::vector<std::string>{"default"});
}

}  // namespace
}  // namespace farm::testing
