/*
 * Turns one scene file into a SceneDef in stages: the text is parsed, its top-level keys land in a
 * draft, and the listed objects have their templates and prefabs applied as JSON before they are
 * read into ObjectDefs. Faults collect in the caller's vector; a bad name, an unreadable file or
 * broken syntax returns a default SceneDef.
 */
#include "engine/data/scene_definition.h"

#include "engine/data/json_reader.h"
#include "engine/data/scene_expander.h"
#include "engine/data/scene_keys.h"
#include "engine/data/scene_reach.h"

namespace farm::data {

SceneDef readSceneDefinition(const DataFiles& files, std::string_view sceneName, std::vector<LoadFault>& faults) {
  const Reader reader(files.sceneLabel(sceneName), faults);
  SceneDraft draft;
  if (!isPlainName(sceneName)) {
    reader.fault({}, "not a scene name (a file of " + files.label + "/scenes, without folders)");
    return {};
  }
  std::string text;
  if (const FileRead read = readFile(files.scene(sceneName), text); read != FileRead::Ok) {
    reader.fault({}, read == FileRead::Missing ? "no such scene file" : fileProblem(read));
    return {};
  }
  auto json = parseJson(text, reader.file(), faults);
  if (!json) return {};
  readKeys(reader, *json, sceneKeys(), draft, {});

  for (const auto& [name, t] : draft.templates.items())
    if (!t.is_object()) reader.fault({"templates", name}, "expected an object {...}");

  Expander expander(files, faults);
  // Borrows pointers into draft, so the draft must stay put until the last object is expanded.
  const Expander::Scope scope{&draft.templates, &reader};
  for (auto& o : draft.objects) {
    ObjectDef def;
    readObject(reader, o.is_object() ? expander.object(std::move(o), scope, "", 1) : o, def, "");
    draft.def.objects.push_back(std::move(def));
  }
  draft.def.incomplete = expander.incomplete();
  checkReach(reader, draft.def.objects);
  return std::move(draft.def);
}

}  // namespace farm::data
