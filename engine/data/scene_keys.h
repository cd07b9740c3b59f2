#pragma once
// The keys a scene file may hold, object by object and component by component,
// each with how to read and range-check it.
#include <string>
#include <vector>

#include "engine/data/json_reader.h"
#include "engine/data/scene_definition.h"

namespace farm::data {

// A scene file's top level, before its objects are expanded and read.
struct SceneDraft {
  SceneDef def;
  Json templates = Json::object();
  Json objects = Json::array();
};

const std::vector<Key<SceneDraft>>& sceneKeys();

// Reads one object, templates and prefabs already applied, with its children.
void readObject(const Reader& r, const Json& v, ObjectDef& o, const std::string& parentPath);

}  // namespace farm::data
