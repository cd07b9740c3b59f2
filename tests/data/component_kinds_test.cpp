// Each kind of component as scene data names it: what a field of that kind needs,
// and what an object gets from a settings block that says nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "data/scene_files.h"

namespace farm::testing {
namespace {

// Checks how scene data names the seven kinds of component, by writing small scenes as JSON and
// passing them through the real loader. One script with a reference of each kind stands on a
// "holder" object, and its fields all name one other object. Pointed at an object with no
// components, checking must give one fault per field; pointed at one that has them all, loading
// must bind each field to that object's own component. The last test needs no such script and
// reads the defaults straight off a loaded object.
struct EveryKind : Script {
  Ref<Image> image;
  Ref<BoxCollider> collider;
  Ref<RigidBody2D> body;
  Ref<Animator> animator;
  Ref<Button> button;
  Ref<AudioSource> audio;
  Ref<ParticleEmitter> particles;
};

// The field names given here are the keys that scene data uses, and holderPointingAt writes the
// same seven. A new kind has to be added to the struct, to this list and to that loop, or its
// field goes untested.
ScriptRegistry everyKindRegistry() {
  ScriptRegistry registry;
  registry.add(ScriptClassBuilder<EveryKind>("EveryKind")
                   .field("image", &EveryKind::image)
                   .field("collider", &EveryKind::collider)
                   .field("body", &EveryKind::body)
                   .field("animator", &EveryKind::animator)
                   .field("button", &EveryKind::button)
                   .field("audio", &EveryKind::audio)
                   .field("particles", &EveryKind::particles)
                   .build());
  return registry;
}

// Gives the JSON of an object called "holder" whose fields all name the same target. With "plain"
// the list begins "image": "plain", "collider": "plain", and so on.
std::string holderPointingAt(const std::string& target) {
  std::string fields;
  // The separator is left out only while the string is still empty, so no comma comes before the
  // first field and none after the last, which JSON would refuse.
  for (const char* f : {"image", "collider", "body", "animator", "button", "audio", "particles"})
    fields += std::string(fields.empty() ? "" : ", ") + "\"" + f + "\": \"" + target + "\"";
  return R"({ "name": "holder", "scripts": [ { "class": "EveryKind", "fields": { )" + fields + " } } ] }";
}

// The whole list is compared, so a missing fault, an extra one or a change of order fails the
// test. The target is written as "plain" in the data but reported by its full path, 'root/plain'.
TEST(ComponentKinds, AFieldOnAnObjectWithoutItsKindNamesTheKind) {
  SceneFiles files;
  files.scene("T", R"({ "objects": [ { "name": "root", "children": [ { "name": "plain" }, )" +
                       holderPointingAt("plain") + " ] } ] }");
  const ScriptRegistry registry = everyKindRegistry();
  const std::string at = "data/scenes/T.json: root/holder: field '";
  EXPECT_EQ(lines(files.loader(registry).check("T")),
            (std::vector<std::string>{
                at + "image': 'root/plain' has no image", at + "collider': 'root/plain' has no box collider",
                at + "body': 'root/plain' has no rigid body", at + "animator': 'root/plain' has no animator",
                at + "button': 'root/plain' has no button", at + "audio': 'root/plain' has no audio source",
                at + "particles': 'root/plain' has no particle emitter"}));
}

TEST(ComponentKinds, EachFieldBindsTheComponentOfItsKind) {
  SceneFiles files;
  files.scene("T", R"({ "objects": [ { "name": "root", "children": [ { "name": "full",
      "image": {}, "collider": {}, "body": {}, "animator": {}, "button": {}, "audio": {}, "particles": {} }, )" +
                       holderPointingAt("full") + " ] } ] }");
  const ScriptRegistry registry = everyKindRegistry();
  ScriptFixture stage;
  SceneLoader loader = files.loader(registry);
  // The references taken below point into this scene, so it has to stay alive until the last
  // comparison.
  const auto scene = loader.load("T", stage.platform);
  GameObject& full = *scene->find("root/full");
  const EveryKind& s = *scene->find("root/holder")->script<EveryKind>();
  EXPECT_EQ(s.image.pointer(), full.get<Image>());
  EXPECT_EQ(s.collider.pointer(), full.get<BoxCollider>());
  EXPECT_EQ(s.body.pointer(), full.get<RigidBody2D>());
  EXPECT_EQ(s.animator.pointer(), full.get<Animator>());
  EXPECT_EQ(s.button.pointer(), full.get<Button>());
  EXPECT_EQ(s.audio.pointer(), full.get<AudioSource>());
  EXPECT_EQ(s.particles.pointer(), full.get<ParticleEmitter>());
  // Two null pointers would also compare equal, so this shows that the image comparison above was
  // made on a real component.
  EXPECT_NE(s.image.pointer(), nullptr);
}

// What scene files leave out, they get from here: these values are what every shipped file relies on.
TEST(ComponentKinds, AnEmptySettingsBlockGivesEachKindsDefaults) {
  SceneFiles files;
  files.scene("T", R"({ "objects": [ { "name": "cow",
      "image": {}, "collider": {}, "body": {}, "animator": {}, "button": {}, "audio": {}, "particles": {} } ] })");
  // The cow carries no scripts, so the classes in this registry play no part in the result.
  const ScriptRegistry registry = probeRegistry();
  ScriptFixture stage;
  SceneLoader loader = files.loader(registry);
  const auto scene = loader.load("T", stage.platform);
  const GameObject& cow = *scene->find("cow");
  const Image& image = *cow.get<Image>();
  EXPECT_EQ(image.picture, "");
  EXPECT_EQ(image.size, glm::vec2(100, 100));
  EXPECT_EQ(image.pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(image.color(), (Color32{255, 255, 255, 255}));
  EXPECT_TRUE(image.enabled() && image.raycastTarget);
  EXPECT_FALSE(image.wiggleOnTap);
  EXPECT_EQ(image.touchSide, 0.0f);
  const BoxCollider& collider = *cow.get<BoxCollider>();
  EXPECT_EQ(collider.size, glm::vec2(100, 100));
  EXPECT_EQ(collider.offset, glm::vec2(0, 0));
  EXPECT_TRUE(collider.enabled() && collider.pushes);
  EXPECT_FALSE(collider.sensor);
  EXPECT_EQ(collider.layer, 0);
  const RigidBody2D& body = *cow.get<RigidBody2D>();
  EXPECT_EQ(body.type, BodyType::Dynamic);
  EXPECT_EQ(body.gravityScale(), 1.0f);
  // Only the rotation lock is named; the other constraints keep their initial values, so the
  // comparison also fails if a default body had one of them set.
  EXPECT_EQ(body.constraints(), (BodyConstraints{.freezeRotation = true}));
  EXPECT_TRUE(cow.get<Animator>()->enabled());
  EXPECT_TRUE(cow.get<Button>()->enabled());
  EXPECT_EQ(cow.get<Button>()->disabledTint, (Color32{255, 255, 255, 255}));
  const AudioSource& audio = *cow.get<AudioSource>();
  EXPECT_EQ(audio.volume, 1.0f);
  // One false answer for the four joined flags means that each of them is off.
  EXPECT_FALSE(audio.loop || audio.playOnAwake || audio.playOnContact || audio.playOnTap);
  EXPECT_EQ(audio.length, 0.0f);
  const ParticleSettings& p = cow.get<ParticleEmitter>()->settings;
  EXPECT_EQ(p.count, 12);
  EXPECT_EQ(p.speed, 30.0f);
  EXPECT_EQ(p.spread, 360.0f);
  EXPECT_EQ(p.direction, 90.0f);
  EXPECT_EQ(p.lifetime, 1.0f);
  EXPECT_EQ(p.size, 6.0f);
  EXPECT_TRUE(p.fade);
}

}  // namespace
}  // namespace farm::testing
