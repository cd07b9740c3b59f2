#pragma once
// A scene file read into plain definitions: templates and prefabs already
// applied, defaults filled in, nothing resolved or built yet.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "engine/data/scene_data_error.h"
#include "platform/animator.h"
#include "platform/color32.h"
#include "platform/particle_emitter.h"
#include "platform/rigid_body_2d.h"

namespace farm::data {

// A field's value: references by name or path; nullopt = left empty on purpose.
struct FieldValue {
  bool isList = false;
  std::vector<std::optional<std::string>> refs;
};
using FieldValues = std::vector<std::pair<std::string, FieldValue>>;  // in file order

struct ScriptDef {
  std::string cls;
  bool enabled = true;
  FieldValues fields;
};

struct ImageDef {
  std::string picture;
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  Color32 color{};
  bool enabled = true;
  bool raycast = true;
  float touch = 0.0f;  // least side of the touch area, reference pixels
  bool wiggle = false;
};

struct ColliderDef {
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 offset{0.0f, 0.0f};
  bool enabled = true;
  bool sensor = false;
  bool pushes = true;
  std::string layer;  // empty: the first layer
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  float gravity = 1.0f;
  bool freezeX = false;
  bool freezeY = false;
  bool freezeRotation = true;
};

struct ButtonDef {
  bool enabled = true;
  std::vector<std::string> click, press, release;  // "<object>:<Class>.<Method>"
  Color32 disabledTint{};  // white: looks the same when disabled
};

struct AudioDef {
  std::string clip;
  bool loop = false;
  float volume = 1.0f;
  bool playOnAwake = false;
  bool playOnContact = false;
  bool playOnTap = false;
  float length = 0.0f;
};

struct AnimatorDef {
  bool enabled = true;
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
};

struct ObjectDef {
  std::string name;
  std::string path;  // "root/yard/cow", built from names
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  std::optional<ImageDef> image;
  std::optional<ColliderDef> collider;
  std::optional<BodyDef> body;
  std::optional<ButtonDef> button;
  std::optional<AudioDef> audio;
  std::optional<ParticleSettings> particles;
  std::optional<AnimatorDef> animator;
  std::vector<ScriptDef> scripts;
  std::vector<ObjectDef> children;
};

struct SceneDef {
  CameraSettings camera;
  glm::vec2 gravity{0.0f, -98.1f};
  std::vector<std::string> layers{"default"};
  std::vector<std::pair<std::string, std::string>> ignore;
  std::vector<std::pair<std::string, FieldValues>> defaults;  // by class, in file order
  std::vector<ObjectDef> objects;
  bool incomplete = false;  // a prefab could not be read: references into it are not looked for
};

// Where the files are and how they are named in fault lines.
struct DataFiles {
  std::filesystem::path dataDir;
  std::string label;  // "data": the name fault lines give the data folder
  std::filesystem::path scene(std::string_view name) const { return dataDir / "scenes" / (std::string(name) + ".json"); }
  std::filesystem::path prefab(std::string_view name) const { return dataDir / "prefabs" / (std::string(name) + ".json"); }
  std::string sceneLabel(std::string_view name) const { return label + "/scenes/" + std::string(name) + ".json"; }
  std::string prefabLabel(std::string_view name) const { return label + "/prefabs/" + std::string(name) + ".json"; }
};

// Reads one scene file: syntax, keys, types, templates, prefabs and animator
// states. References, classes and files are checked afterwards.
SceneDef readSceneDefinition(const DataFiles& files, std::string_view sceneName, std::vector<LoadFault>& faults);

}  // namespace farm::data
