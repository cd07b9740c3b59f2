#pragma once
// Templates and prefabs applied at the JSON level, so an object reads the same
// whichever way it was written. Faults go to the file the object is listed in.
// Each object is expanded once and moved into place, so the work grows with
// what the scene ends up holding; budgets stop files that would grow without end.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/json_reader.h"
#include "engine/data/scene_definition.h"

namespace farm::data {

std::string childPath(const std::string& parent, const std::string& name);
std::string nameOf(const Json& object);  // its "name", or "?"

class Expander {
 public:
  Expander(const DataFiles& files, std::vector<LoadFault>& faults) : files_(files), faults_(faults) {}

  struct Scope {
    const Json* templates = nullptr;
    const Reader* reader = nullptr;
  };

  // A prefab could not be read: the references into it are not worth reporting.
  bool incomplete() const { return incomplete_; }

  // `rename`: the name of the object a prefab is placed as, for the paths inside it.
  Json object(Json own, const Scope& scope, const std::string& parentPath, int depth,
              const std::string* rename = nullptr);

 private:
  struct Prefab {
    bool ok = false;
    Json root;
    Json templates = Json::object();
    std::unique_ptr<Reader> reader;
  };

  static void mergeOver(Json& base, Json top);
  static Json stub(const Json& own);
  bool withinBudget(const Json& own, const Json& tmpl, const Scope& scope, const std::string& path, int depth);
  void tooManyValues(const Scope& scope, const std::string& path);
  Json templateChain(const Json& name, const Scope& scope, const std::string& path);
  std::optional<Json> resolveChain(const std::string& first, const Scope& scope, const Where& w);
  Json prefab(const Json& name, const Scope& scope, const std::string& parentPath, const std::string& path, int depth,
              const std::string* rename);
  Prefab& load(const std::string& name);

  const DataFiles& files_;
  std::vector<LoadFault>& faults_;
  std::map<std::string, Prefab> prefabs_;
  std::map<std::pair<const Json*, std::string>, std::optional<Json>> chains_;
  std::vector<std::string> inProgress_;
  std::size_t objects_ = 0;
  std::size_t values_ = 0;
  bool exhausted_ = false;
  bool incomplete_ = false;
};

}  // namespace farm::data
