/*
 * Applies templates and prefabs to scene objects while they are still JSON. The object method
 * layers three sources, the prefab at the bottom, then the template chain, then the object's own
 * keys, and calls itself for listed children and, through prefab, for a prefab's root. A Scope
 * travels along the calls and says whose templates and whose fault file apply. Loaded prefabs,
 * resolved chains and the running budgets live in the Expander, so one instance has to serve the
 * whole scene.
 */
#include "engine/data/scene_expander.h"

#include <algorithm>

namespace farm::data {

std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string nameOf(const Json& object) {
  auto it = object.find("name");
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

namespace {

std::size_t countValues(const Json& v) {
  std::size_t n = 1;
  if (v.is_structured())
    for (const auto& c : v) n += countValues(c);
  return n;
}

// An object's values without its children, which are counted as they are expanded.
std::size_t countOwnValues(const Json& object) {
  // Starts at one for the object itself: {"name": "cow", "position": [1, 2, 3]} counts 1 + 1 + 4 =
  // 6.
  std::size_t n = 1;
  for (const auto& [k, v] : object.items())
    if (k != "children") n += countValues(v);
  return n;
}

}  // namespace

Json Expander::object(Json own, const Scope& scope, const std::string& parentPath, int depth,
                      const std::string* rename) {
  // Once a budget is spent, later objects shrink to stubs, so the expansion ends soon and a single
  // budget fault is reported.
  if (exhausted_) return stub(own);
  const std::string ownPath = childPath(parentPath, rename ? *rename : nameOf(own));
  Json tmpl = Json::object();
  if (auto t = own.find("template"); t != own.end()) tmpl = templateChain(*t, scope, ownPath);
  const std::string fullPath = own.contains("name") || rename ? ownPath : childPath(parentPath, nameOf(tmpl));
  if (!withinBudget(own, tmpl, scope, fullPath, depth)) return stub(own);

  Json base = Json::object();
  Json children = Json::array();
  // The object's own prefab wins over the template's. The pointer reaches into own or tmpl, so
  // their "prefab" keys are erased only after the call below.
  const Json* prefabName = own.contains("prefab")    ? &own["prefab"]
                           : tmpl.contains("prefab") ? &tmpl["prefab"]
                                                     : nullptr;
  if (prefabName) {
    const Json& named = own.contains("name") ? own : tmpl;
    const std::string placedAs = nameOf(named);
    // The prefab's root takes the name of the object it is placed as, so paths inside it use that
    // name and not the one in the prefab's file.
    base = prefab(*prefabName, scope, parentPath, ownPath, depth, named.contains("name") ? &placedAs : rename);
    // Taken out before merging: a "children" array from the template or the object would otherwise
    // replace the prefab's children instead of adding to them.
    if (auto c = base.find("children"); c != base.end() && c->is_array()) children = std::move(*c);
    base.erase("children");
  }
  tmpl.erase("prefab");
  mergeOver(base, std::move(tmpl));
  own.erase("template");
  own.erase("prefab");
  mergeOver(base, std::move(own));

  auto raw = base.find("children");
  if (raw == base.end()) {
    if (!children.empty()) base["children"] = std::move(children);
    return base;
  }
  if (!raw->is_array()) return base;  // the object reader reports the type
  const std::string path = childPath(parentPath, rename ? *rename : nameOf(base));
  // Expanded children of the prefab stand first, then the listed ones, which are expanded here
  // with this scope's templates.
  for (auto& c : *raw) children.push_back(c.is_object() ? object(std::move(c), scope, path, depth + 1) : std::move(c));
  *raw = std::move(children);
  return base;
}

// Objects merge key by key; everything else is replaced.
void Expander::mergeOver(Json& base, Json top) {
  // Merging goes one level down: an "image" giving just "color" keeps the "size" beneath it, while
  // an object nested inside "image" would be replaced whole.
  for (auto& [k, v] : top.items()) {
    auto it = base.find(k);
    if (v.is_object() && it != base.end() && it->is_object())
      for (auto& [k2, v2] : v.items()) (*it)[k2] = std::move(v2);
    else
      base[k] = std::move(v);
  }
}

// What stands for an object past a budget: its name, so nothing else is reported about it.
Json Expander::stub(const Json& own) {
  Json out = Json::object();
  out["name"] = nameOf(own) == "?" ? Json("?") : own["name"];
  return out;
}

// A prefab that loads costs two objects, the one placing it and the prefab's root, since both pass
// through here.
bool Expander::withinBudget(const Json& own, const Json& tmpl, const Scope& scope, const std::string& path, int depth) {
  if (depth > kMaxObjectDepth) {
    scope.reader->fault({path, ""}, "objects nested more than " + std::to_string(kMaxObjectDepth) +
                                        " deep (does a template hold itself among its children?)");
    exhausted_ = true;
  } else if (++objects_ > kMaxObjects) {
    scope.reader->fault({path, ""}, "more than " + std::to_string(kMaxObjects) + " objects in one scene");
    exhausted_ = true;
  } else if ((values_ += countOwnValues(own) + countOwnValues(tmpl)) > kMaxExpandedValues) {
    tooManyValues(scope, path);
  }
  return !exhausted_;
}

void Expander::tooManyValues(const Scope& scope, const std::string& path) {
  scope.reader->fault({path, ""}, "the scene grows past " + std::to_string(kMaxExpandedValues) +
                                      " values once templates and prefabs are applied");
  exhausted_ = true;
}

// A template with the templates it names applied under it; worked out once per template.
Json Expander::templateChain(const Json& name, const Scope& scope, const std::string& path) {
  const Where w{path, "template"};
  if (!name.is_string()) {
    scope.reader->fault(w, "expected a template name");
    return Json::object();
  }
  const std::string n = name.get<std::string>();
  // The table's address is part of the key, because the same template name may mean something else
  // in another prefab's file.
  const auto cacheKey = std::make_pair(scope.templates, n);
  if (auto hit = chains_.find(cacheKey); hit != chains_.end()) {
    // An unknown name is cached as nullopt and reported again for each object naming it; the other
    // chain faults are reported just on the first walk.
    if (!hit->second) scope.reader->fault(w, "unknown template '" + n + "'");
    return hit->second ? *hit->second : Json::object();
  }
  std::optional<Json> out = resolveChain(n, scope, w);
  chains_[cacheKey] = out;
  return out ? std::move(*out) : Json::object();
}

// nullopt only when `first` itself is unknown. Walked as a loop, bounded, so a
// file of templates each naming the next cannot run the stack out.
std::optional<Json> Expander::resolveChain(const std::string& first, const Scope& scope, const Where& w) {
  const Json* templates = scope.templates && scope.templates->is_object() ? scope.templates : nullptr;
  std::vector<std::string> names;
  std::vector<const Json*> links;  // from `first` up to the template that names none
  for (std::string n = first;;) {
    auto it = templates ? templates->find(n) : Json::const_iterator{};
    if (!templates || it == templates->end()) {
      scope.reader->fault(w, "unknown template '" + n + "'");
      if (links.empty()) return std::nullopt;
      break;
    }
    if (!it->is_object()) break;  // reported once, under "templates"
    if (std::find(names.begin(), names.end(), n) != names.end()) {
      scope.reader->fault(w, "templates name each other in a circle through '" + n + "'");
      break;
    }
    if (links.size() == static_cast<std::size_t>(kMaxChainLinks)) {
      scope.reader->fault(
          w, "templates name one another more than " + std::to_string(kMaxChainLinks) + " deep, from '" + first + "'");
      break;
    }
    names.push_back(n);
    links.push_back(&*it);
    auto parent = it->find("template");
    if (parent == it->end()) break;
    if (!parent->is_string()) {
      scope.reader->fault(w, "expected a template name");
      break;
    }
    n = parent->get<std::string>();
  }
  Json out = Json::object();
  // Farthest ancestor first, so nearer templates override it: if cow names animal, animal is laid
  // down and cow goes over it.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    Json mine = **link;
    mine.erase("template");
    mergeOver(out, std::move(mine));
  }
  return out;
}

Json Expander::prefab(const Json& name, const Scope& scope, const std::string& parentPath, const std::string& path,
                      int depth, const std::string* rename) {
  const Where w{path, "prefab"};
  if (!name.is_string()) {
    scope.reader->fault(w, "expected a prefab name");
    incomplete_ = true;
    return Json::object();
  }
  const std::string n = name.get<std::string>();
  if (!isPlainName(n)) {
    scope.reader->fault(w,
                        "'" + n + "' is not a prefab name (a file of " + files_.label + "/prefabs, without folders)");
    incomplete_ = true;
    return Json::object();
  }
  if (std::find(inProgress_.begin(), inProgress_.end(), n) != inProgress_.end()) {
    scope.reader->fault(w, "prefab '" + n + "' contains itself");
    return Json::object();
  }
  // Each prefab placed inside the one being expanded is a step of recursion.
  if (inProgress_.size() == static_cast<std::size_t>(kMaxChainLinks)) {
    scope.reader->fault(w, "prefabs placed one inside the next more than " + std::to_string(kMaxChainLinks) + " deep");
    incomplete_ = true;
    return Json::object();
  }
  // A std::map reference survives later insertions, which the nested prefabs loaded during the
  // expansion below rely on.
  Prefab& p = load(n);
  if (!p.ok) {
    scope.reader->fault(w, "unknown prefab '" + n + "' (no file " + files_.prefabLabel(n) + ")");
    incomplete_ = true;
    return Json::object();
  }
  inProgress_.push_back(n);
  // Same depth as the placing object, since the root merges into it; the root is passed as a copy,
  // which keeps it whole for the next use of the prefab.
  Json out = object(p.root, Scope{&p.templates, p.reader.get()}, parentPath, depth, rename);
  inProgress_.pop_back();
  return out;
}

Expander::Prefab& Expander::load(const std::string& name) {
  // The entry exists before the file is read, so a failed load is remembered and not tried again.
  auto [it, fresh] = prefabs_.try_emplace(name);
  Prefab& p = it->second;
  if (!fresh) {
    if (p.ok && p.root.empty()) incomplete_ = true;
    return p;
  }
  p.reader = std::make_unique<Reader>(files_.prefabLabel(name), faults_);
  std::string text;
  const FileRead read = readFile(files_.prefab(name), text);
  // ok stays false here and here alone, which leaves the fault to the object that names the
  // prefab.
  if (read == FileRead::Missing) return p;
  // Any fault is reported once; the object using it must not report "unknown" too.
  p.ok = true;
  p.root = Json::object();
  if (read != FileRead::Ok) {
    p.reader->fault({}, fileProblem(read));
    incomplete_ = true;
    return p;
  }
  auto json = parseJson(text, p.reader->file(), faults_);
  if (!json || !p.reader->isObject(*json, {})) {
    incomplete_ = true;
    return p;
  }
  if (auto t = json->find("templates"); t != json->end()) {
    if (p.reader->isObject(*t, {"", "templates"})) p.templates = *t;
    // Templates are kept apart from the root, or the object reader would meet "templates" as a key
    // of the object.
    json->erase("templates");
  }
  p.root = std::move(*json);
  return p;
}

}  // namespace farm::data
