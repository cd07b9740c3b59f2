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
#include "platform/component_kinds.h"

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

struct ObjectDef {
  std::string name;
  std::string path;  // "root/yard/cow", built from names
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
  ComponentKinds::Settings components;  // each kind's settings, if the object has one
  std::vector<ScriptDef> scripts;
  std::vector<ObjectDef> children;

  template <class T>
  std::optional<typename T::Settings>& get() {
    return std::get<std::optional<typename T::Settings>>(components);
  }
  template <class T>
  const std::optional<typename T::Settings>& get() const {
    return std::get<std::optional<typename T::Settings>>(components);
  }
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
  std::filesystem::path scene(std::string_view name) const {
    return dataDir / "scenes" / (std::string(name) + ".json");
  }
  std::filesystem::path prefab(std::string_view name) const {
    return dataDir / "prefabs" / (std::string(name) + ".json");
  }
  std::string sceneLabel(std::string_view name) const { return label + "/scenes/" + std::string(name) + ".json"; }
  std::string prefabLabel(std::string_view name) const { return label + "/prefabs/" + std::string(name) + ".json"; }
};

// Reads one scene file: syntax, keys, types, templates, prefabs and animator
// states. References, classes and files are checked afterwards.
SceneDef readSceneDefinition(const DataFiles& files, std::string_view sceneName, std::vector<LoadFault>& faults);

}  // namespace farm::data
