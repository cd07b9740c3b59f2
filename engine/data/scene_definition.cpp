#include "engine/data/scene_definition.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/data/json_reader.h"

namespace farm::data {

namespace {

std::string childPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string nameOf(const Json& object) {
  auto it = object.find("name");
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

// Objects (image, collider, ...) merge key by key; everything else is replaced.
void mergeOver(Json& base, const Json& top) {
  for (const auto& [k, v] : top.items()) {
    auto it = base.find(k);
    if (v.is_object() && it != base.end() && it->is_object())
      for (const auto& [k2, v2] : v.items()) (*it)[k2] = v2;
    else
      base[k] = v;
  }
}

// Templates and prefabs applied at the JSON level, so an object reads the same
// whichever way it was written. Faults go to the file the object is listed in.
class Expander {
 public:
  Expander(const DataFiles& files, std::vector<LoadFault>& faults) : files_(files), faults_(faults) {}

  struct Scope {
    const Json* templates = nullptr;
    const Reader* reader = nullptr;
  };

  // `rename`: the name of the object a prefab is placed as, for the paths inside it.
  Json object(const Json& own, const Scope& scope, const std::string& parentPath, const std::string* rename = nullptr) {
    const std::string ownPath = childPath(parentPath, rename ? *rename : nameOf(own));
    Json tmpl = Json::object();
    if (auto t = own.find("template"); t != own.end()) tmpl = templateChain(*t, scope, ownPath, {});

    Json base = Json::object();
    Json children = Json::array();
    const Json* prefabName = own.contains("prefab") ? &own["prefab"] : tmpl.contains("prefab") ? &tmpl["prefab"] : nullptr;
    if (prefabName) {
      const Json& named = own.contains("name") ? own : tmpl;
      const std::string placedAs = nameOf(named);
      base = prefab(*prefabName, scope, parentPath, ownPath, named.contains("name") ? &placedAs : rename);
      if (auto c = base.find("children"); c != base.end() && c->is_array()) children = *c;
      base.erase("children");
    }
    tmpl.erase("prefab");
    mergeOver(base, tmpl);
    Json mine = own;
    mine.erase("template");
    mine.erase("prefab");
    mergeOver(base, mine);

    auto raw = base.find("children");
    if (raw == base.end()) {
      if (!children.empty()) base["children"] = std::move(children);
      return base;
    }
    if (!raw->is_array()) return base;  // the object reader reports the type
    const std::string path = childPath(parentPath, rename ? *rename : nameOf(base));
    for (const auto& c : *raw) children.push_back(c.is_object() ? object(c, scope, path) : c);
    *raw = std::move(children);
    return base;
  }

 private:
  struct Prefab {
    bool ok = false;
    Json root;
    Json templates = Json::object();
    std::unique_ptr<Reader> reader;
  };

  Json templateChain(const Json& name, const Scope& scope, const std::string& path, std::vector<std::string> chain) {
    const Where w{path, "template"};
    if (!name.is_string()) {
      scope.reader->fault(w, "expected a template name");
      return Json::object();
    }
    const std::string n = name.get<std::string>();
    const Json* templates = scope.templates && scope.templates->is_object() ? scope.templates : nullptr;
    auto it = templates ? templates->find(n) : Json::const_iterator{};
    if (!templates || it == templates->end()) {
      scope.reader->fault(w, "unknown template '" + n + "'");
      return Json::object();
    }
    if (!it->is_object()) return Json::object();  // reported once, under "templates"
    if (std::find(chain.begin(), chain.end(), n) != chain.end()) {
      scope.reader->fault(w, "templates name each other in a circle through '" + n + "'");
      return Json::object();
    }
    chain.push_back(n);
    Json out = Json::object();
    if (auto parent = it->find("template"); parent != it->end()) out = templateChain(*parent, scope, path, chain);
    Json mine = *it;
    mine.erase("template");
    mergeOver(out, mine);
    return out;
  }

  Json prefab(const Json& name, const Scope& scope, const std::string& parentPath, const std::string& path,
             const std::string* rename) {
    const Where w{path, "prefab"};
    if (!name.is_string()) {
      scope.reader->fault(w, "expected a prefab name");
      return Json::object();
    }
    const std::string n = name.get<std::string>();
    if (std::find(inProgress_.begin(), inProgress_.end(), n) != inProgress_.end()) {
      scope.reader->fault(w, "prefab '" + n + "' contains itself");
      return Json::object();
    }
    Prefab& p = load(n);
    if (!p.ok) {
      scope.reader->fault(w, "unknown prefab '" + n + "' (no file " + files_.prefabLabel(n) + ")");
      return Json::object();
    }
    inProgress_.push_back(n);
    Json out = object(p.root, Scope{&p.templates, p.reader.get()}, parentPath, rename);
    inProgress_.pop_back();
    return out;
  }

  Prefab& load(const std::string& name) {
    auto [it, fresh] = prefabs_.try_emplace(name);
    Prefab& p = it->second;
    if (!fresh) return p;
    p.reader = std::make_unique<Reader>(files_.prefabLabel(name), faults_);
    const auto text = readFile(files_.prefab(name));
    if (!text) return p;
    auto json = parseJson(*text, p.reader->file(), faults_);
    if (!json || !p.reader->isObject(*json, {})) {
      // The fault is reported; the object using it must not report "unknown" too.
      p.ok = true;
      p.root = Json::object();
      return p;
    }
    if (auto t = json->find("templates"); t != json->end()) {
      if (p.reader->isObject(*t, {"", "templates"})) p.templates = *t;
      json->erase("templates");
    }
    p.ok = true;
    p.root = std::move(*json);
    return p;
  }

  const DataFiles& files_;
  std::vector<LoadFault>& faults_;
  std::map<std::string, Prefab> prefabs_;
  std::vector<std::string> inProgress_;
};

// Component tables: key name -> how to read it.
const std::vector<Key<ImageDef>>& imageKeys() {
  static const std::vector<Key<ImageDef>> keys{
      key("picture", &ImageDef::picture), key("size", &ImageDef::size),       key("pivot", &ImageDef::pivot),
      key("color", &ImageDef::color),     key("enabled", &ImageDef::enabled), key("raycast", &ImageDef::raycast)};
  return keys;
}

const std::vector<Key<ColliderDef>>& colliderKeys() {
  static const std::vector<Key<ColliderDef>> keys{
      key("size", &ColliderDef::size),     key("offset", &ColliderDef::offset), key("enabled", &ColliderDef::enabled),
      key("sensor", &ColliderDef::sensor), key("layer", &ColliderDef::layer),   key("pushes", &ColliderDef::pushes)};
  return keys;
}

void readBodyType(const Reader& r, const Json& v, BodyDef& d, const Where& w) {
  static const std::pair<const char*, BodyType> kTypes[] = {
      {"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}};
  for (const auto& [name, type] : kTypes)
    if (v.is_string() && v.get<std::string>() == name) {
      d.type = type;
      return;
    }
  r.fault(w, "expected \"dynamic\", \"kinematic\" or \"static\"");
}

const std::vector<Key<BodyDef>>& bodyKeys() {
  static const std::vector<Key<BodyDef>> keys{{"type", readBodyType},
                                              key("gravity", &BodyDef::gravity),
                                              key("freezeX", &BodyDef::freezeX),
                                              key("freezeRotation", &BodyDef::freezeRotation)};
  return keys;
}

Key<ButtonDef> bindingKey(std::string_view name, std::vector<std::string> ButtonDef::*member) {
  return {name, [member](const Reader& r, const Json& v, ButtonDef& d, const Where& w) { r.readStrings(v, w, d.*member); }};
}

const std::vector<Key<ButtonDef>>& buttonKeys() {
  static const std::vector<Key<ButtonDef>> keys{key("enabled", &ButtonDef::enabled), bindingKey("click", &ButtonDef::click),
                                                bindingKey("press", &ButtonDef::press),
                                                bindingKey("release", &ButtonDef::release)};
  return keys;
}

const std::vector<Key<AudioDef>>& audioKeys() {
  static const std::vector<Key<AudioDef>> keys{key("clip", &AudioDef::clip), key("loop", &AudioDef::loop),
                                               key("volume", &AudioDef::volume), key("playOnAwake", &AudioDef::playOnAwake),
                                               key("length", &AudioDef::length)};
  return keys;
}

const std::vector<Key<ParticleSettings>>& particleKeys() {
  using P = ParticleSettings;
  static const std::vector<Key<P>> keys{
      key("picture", &P::picture), key("count", &P::count),         key("duration", &P::duration),
      key("speed", &P::speed),     key("spread", &P::spread),       key("direction", &P::direction),
      key("gravity", &P::gravity), key("lifetime", &P::lifetime),   key("size", &P::size),
      key("fade", &P::fade),       key("color", &P::color)};
  return keys;
}

// Animator: states with tracks of keyframes.
struct PropertyShape {
  const char* name;
  AnimatedProperty property;
  std::size_t values;  // numbers after the time
  const char* form;
};
constexpr PropertyShape kProperties[] = {
    {"position", AnimatedProperty::Position, 3, "[t, x, y, z]"},
    {"scale", AnimatedProperty::Scale, 3, "[t, x, y, z]"},
    {"rotation", AnimatedProperty::Rotation, 3, "[t, x, y, z]"},
    {"alpha", AnimatedProperty::Alpha, 1, "[t, a]"},
    {"active", AnimatedProperty::Active, 1, "[t, 0|1]"},
};

void readKeyframes(const Reader& r, const Json& keys, const PropertyShape& shape, AnimationTrack& track, const Where& w) {
  if (!r.isArray(keys, w)) return;
  for (const auto& k : keys) {
    bool ok = k.is_array() && k.size() == shape.values + 1;
    for (std::size_t i = 0; ok && i < k.size(); ++i) ok = k[i].is_number();
    if (!ok) {
      r.fault(w, std::string("expected keys ") + shape.form);
      return;
    }
    Keyframe frame;
    frame.time = k[0].get<float>();
    for (std::size_t i = 0; i < shape.values; ++i) frame.value[static_cast<int>(i)] = k[i + 1].get<float>();
    track.keys.push_back(frame);
  }
  std::stable_sort(track.keys.begin(), track.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void readTrack(const Reader& r, const Json& v, AnimationState& state, const Where& w) {
  struct Draft {
    std::string target, property = "position";
    Json keys = Json::array();
  } d;
  static const std::vector<Key<Draft>> keys{
      key("target", &Draft::target),
      key("property", &Draft::property),
      {"keys", [](const Reader&, const Json& k, Draft& t, const Where&) { t.keys = k; }}};
  readKeys(r, v, keys, d, w);
  const PropertyShape* shape = nullptr;
  for (const auto& p : kProperties)
    if (d.property == p.name) shape = &p;
  if (!shape) {
    r.fault(w.at("property"), "unknown property '" + d.property + "' (position, scale, rotation, alpha, active)");
    return;
  }
  AnimationTrack track;
  track.target = d.target;
  track.property = shape->property;
  readKeyframes(r, d.keys, *shape, track, w.at("keys"));
  state.tracks.push_back(std::move(track));
}

void readTracks(const Reader& r, const Json& v, AnimationState& state, const Where& w) {
  if (!r.isArray(v, w)) return;
  for (std::size_t i = 0; i < v.size(); ++i) readTrack(r, v[i], state, {w.path, w.field + "[" + std::to_string(i) + "]"});
}

void readStates(const Reader& r, const Json& v, AnimatorDef& d, const Where& w) {
  static const std::vector<Key<AnimationState>> keys{
      key("length", &AnimationState::length), key("loop", &AnimationState::loop), {"tracks", readTracks}};
  if (!r.isObject(v, w)) return;
  for (const auto& [name, body] : v.items()) {
    AnimationState state;
    state.name = name;
    readKeys(r, body, keys, state, w.at(name));
    d.controller->states.push_back(std::move(state));
  }
}

const std::vector<Key<AnimatorDef>>& animatorKeys() {
  static const std::vector<Key<AnimatorDef>> keys{
      key("enabled", &AnimatorDef::enabled),
      {"start", [](const Reader& r, const Json& v, AnimatorDef& d, const Where& w) { r.read(v, w, d.controller->startState); }},
      {"states", readStates}};
  return keys;
}

template <class D>
Key<ObjectDef> component(std::string_view name, std::optional<D> ObjectDef::*member, const std::vector<Key<D>>& (*table)()) {
  return {name, [member, table](const Reader& r, const Json& v, ObjectDef& o, const Where& w) {
            D d;
            readKeys(r, v, table(), d, w);
            o.*member = std::move(d);
          }};
}

// Scripts and their field values.
void readFieldValue(const Reader& r, const Json& v, FieldValue& out, const Where& w) {
  auto one = [&](const Json& x) -> bool {
    if (x.is_string()) out.refs.emplace_back(x.get<std::string>());
    else if (x.is_null()) out.refs.emplace_back(std::nullopt);
    else return false;
    return true;
  };
  if (v.is_array()) {
    out.isList = true;
    for (const auto& x : v)
      if (!one(x)) {
        r.fault(w, "expected an object name, path or null in the list");
        return;
      }
  } else if (!one(v)) {
    r.fault(w, "expected an object name or path, null, or a list of them");
  }
}

void readFieldValues(const Reader& r, const Json& v, FieldValues& out, const Where& w) {
  if (!r.isObject(v, w)) return;
  for (const auto& [name, value] : v.items()) {
    FieldValue f;
    readFieldValue(r, value, f, {w.path, name});
    out.emplace_back(name, std::move(f));
  }
}

void readScripts(const Reader& r, const Json& v, ObjectDef& o, const Where& w) {
  static const std::vector<Key<ScriptDef>> keys{
      key("class", &ScriptDef::cls), key("enabled", &ScriptDef::enabled),
      {"fields", [](const Reader& rr, const Json& f, ScriptDef& s, const Where& ww) { readFieldValues(rr, f, s.fields, {ww.path, ""}); }}};
  if (!r.isArray(v, w)) return;
  for (std::size_t i = 0; i < v.size(); ++i) {
    ScriptDef s;
    readKeys(r, v[i], keys, s, {w.path, "scripts[" + std::to_string(i) + "]"});
    o.scripts.push_back(std::move(s));
  }
}

void readObject(const Reader& r, const Json& v, ObjectDef& o, const std::string& parentPath);

void readChildren(const Reader& r, const Json& v, ObjectDef& o, const Where& w) {
  if (!r.isArray(v, w)) return;
  for (const auto& c : v) {
    ObjectDef child;
    readObject(r, c, child, o.path);
    o.children.push_back(std::move(child));
  }
}

const std::vector<Key<ObjectDef>>& objectKeys() {
  static const std::vector<Key<ObjectDef>> keys{
      {"name", [](const Reader&, const Json&, ObjectDef&, const Where&) {}},  // read first, for the path
      key("active", &ObjectDef::active),
      key("position", &ObjectDef::position),
      key("rotation", &ObjectDef::rotation),
      {"scale", [](const Reader& r, const Json& v, ObjectDef& o, const Where& w) { r.readScale(v, w, o.scale); }},
      component("image", &ObjectDef::image, imageKeys),
      component("collider", &ObjectDef::collider, colliderKeys),
      component("body", &ObjectDef::body, bodyKeys),
      component("button", &ObjectDef::button, buttonKeys),
      component("audio", &ObjectDef::audio, audioKeys),
      component("particles", &ObjectDef::particles, particleKeys),
      component("animator", &ObjectDef::animator, animatorKeys),
      {"scripts", readScripts},
      {"children", readChildren}};
  return keys;
}

void checkAnimator(const Reader& r, const ObjectDef& o) {
  if (!o.animator) return;
  const auto& c = *o.animator->controller;
  if (!c.startState.empty() && !c.find(c.startState))
    r.fault({o.path, "animator.start"}, "unknown state '" + c.startState + "'");
}

void readObject(const Reader& r, const Json& v, ObjectDef& o, const std::string& parentPath) {
  const Where w{childPath(parentPath, nameOf(v)), ""};
  o.path = w.path;
  if (!r.isObject(v, {parentPath, ""})) return;
  auto name = v.find("name");
  if (name == v.end())
    r.fault(w, "has no 'name'");
  else if (!name->is_string())
    r.fault(w.at("name"), "expected a string");
  else
    o.name = name->get<std::string>();
  readKeys(r, v, objectKeys(), o, w);
  checkAnimator(r, o);
}

// Top level.
struct SceneDraft {
  SceneDef def;
  Json templates = Json::object();
  Json objects = Json::array();
};

void readCamera(const Reader& r, const Json& v, SceneDraft& d, const Where&) {
  static const std::vector<Key<CameraSettings>> keys{
      key("centre", &CameraSettings::centre), key("view", &CameraSettings::viewSize), key("distance", &CameraSettings::distance)};
  readKeys(r, v, keys, d.def.camera, {"camera", ""});
}

void readLayerPairs(const Reader& r, const Json& v, SceneDef& d, const Where& w) {
  if (!r.isArray(v, w)) return;
  for (const auto& pair : v) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      r.fault(w, "expected pairs of layer names [\"a\", \"b\"]");
      return;
    }
    d.ignore.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
}

void readPhysics(const Reader& r, const Json& v, SceneDraft& d, const Where&) {
  static const std::vector<Key<SceneDef>> keys{
      key("gravity", &SceneDef::gravity),
      {"layers", [](const Reader& rr, const Json& l, SceneDef& s, const Where& w) {
         std::vector<std::string> names;
         rr.readStrings(l, w, names);
         if (!names.empty()) s.layers = std::move(names);
       }},
      {"ignore", readLayerPairs}};
  readKeys(r, v, keys, d.def, {"physics", ""});
}

void readDefaults(const Reader& r, const Json& v, SceneDraft& d, const Where&) {
  if (!r.isObject(v, {"defaults", ""})) return;
  for (const auto& [cls, fields] : v.items()) {
    FieldValues values;
    readFieldValues(r, fields, values, {"defaults/" + cls, ""});
    d.def.defaults.emplace_back(cls, std::move(values));
  }
}

const std::vector<Key<SceneDraft>>& sceneKeys() {
  static const std::vector<Key<SceneDraft>> keys{
      {"camera", readCamera},
      {"physics", readPhysics},
      {"templates", [](const Reader& r, const Json& v, SceneDraft& d, const Where&) {
         if (r.isObject(v, {"templates", ""})) d.templates = v;
       }},
      {"defaults", readDefaults},
      {"objects", [](const Reader& r, const Json& v, SceneDraft& d, const Where&) {
         if (r.isArray(v, {"objects", ""})) d.objects = v;
       }}};
  return keys;
}

}  // namespace

SceneDef readSceneDefinition(const DataFiles& files, std::string_view sceneName, std::vector<LoadFault>& faults) {
  const Reader reader(files.sceneLabel(sceneName), faults);
  SceneDraft draft;
  const auto text = readFile(files.scene(sceneName));
  if (!text) {
    reader.fault({}, "no such scene file");
    return {};
  }
  const auto json = parseJson(*text, reader.file(), faults);
  if (!json) return {};
  readKeys(reader, *json, sceneKeys(), draft, {});

  for (const auto& [name, t] : draft.templates.items())
    if (!t.is_object()) reader.fault({"templates", name}, "expected an object {...}");

  Expander expander(files, faults);
  const Expander::Scope scope{&draft.templates, &reader};
  for (const auto& o : draft.objects) {
    ObjectDef def;
    readObject(reader, o.is_object() ? expander.object(o, scope, "") : o, def, "");
    draft.def.objects.push_back(std::move(def));
  }
  return std::move(draft.def);
}

}  // namespace farm::data
