#include "engine/data/scene_definition.h"

#include <algorithm>
#include <cmath>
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

std::size_t countValues(const Json& v) {
  std::size_t n = 1;
  if (v.is_structured())
    for (const auto& c : v) n += countValues(c);
  return n;
}

// An object's values without its children, which are counted as they are expanded.
std::size_t countOwnValues(const Json& object) {
  std::size_t n = 1;
  for (const auto& [k, v] : object.items())
    if (k != "children") n += countValues(v);
  return n;
}

// Templates and prefabs applied at the JSON level, so an object reads the same
// whichever way it was written. Faults go to the file the object is listed in.
// Each object is expanded once and moved into place, so the work grows with
// what the scene ends up holding; budgets stop files that would grow without end.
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
              const std::string* rename = nullptr) {
    if (exhausted_) return stub(own);
    const std::string ownPath = childPath(parentPath, rename ? *rename : nameOf(own));
    Json tmpl = Json::object();
    if (auto t = own.find("template"); t != own.end()) tmpl = templateChain(*t, scope, ownPath);
    const std::string fullPath = own.contains("name") || rename ? ownPath : childPath(parentPath, nameOf(tmpl));
    if (!withinBudget(own, tmpl, scope, fullPath, depth)) return stub(own);

    Json base = Json::object();
    Json children = Json::array();
    const Json* prefabName = own.contains("prefab") ? &own["prefab"] : tmpl.contains("prefab") ? &tmpl["prefab"] : nullptr;
    if (prefabName) {
      const Json& named = own.contains("name") ? own : tmpl;
      const std::string placedAs = nameOf(named);
      base = prefab(*prefabName, scope, parentPath, ownPath, depth, named.contains("name") ? &placedAs : rename);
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
    for (auto& c : *raw) children.push_back(c.is_object() ? object(std::move(c), scope, path, depth + 1) : std::move(c));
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

  // Objects merge key by key; everything else is replaced.
  static void mergeOver(Json& base, Json top) {
    for (auto& [k, v] : top.items()) {
      auto it = base.find(k);
      if (v.is_object() && it != base.end() && it->is_object())
        for (auto& [k2, v2] : v.items()) (*it)[k2] = std::move(v2);
      else
        base[k] = std::move(v);
    }
  }

  // What stands for an object past a budget: its name, so nothing else is reported about it.
  static Json stub(const Json& own) {
    Json out = Json::object();
    out["name"] = nameOf(own) == "?" ? Json("?") : own["name"];
    return out;
  }

  bool withinBudget(const Json& own, const Json& tmpl, const Scope& scope, const std::string& path, int depth) {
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

  void tooManyValues(const Scope& scope, const std::string& path) {
    scope.reader->fault({path, ""}, "the scene grows past " + std::to_string(kMaxExpandedValues) +
                                        " values once templates and prefabs are applied");
    exhausted_ = true;
  }

  // A template with the templates it names applied under it; worked out once per template.
  Json templateChain(const Json& name, const Scope& scope, const std::string& path) {
    const Where w{path, "template"};
    if (!name.is_string()) {
      scope.reader->fault(w, "expected a template name");
      return Json::object();
    }
    const std::string n = name.get<std::string>();
    const auto cacheKey = std::make_pair(scope.templates, n);
    if (auto hit = chains_.find(cacheKey); hit != chains_.end()) {
      if (!hit->second) scope.reader->fault(w, "unknown template '" + n + "'");
      return hit->second ? *hit->second : Json::object();
    }
    std::optional<Json> out = resolveChain(n, scope, w);
    chains_[cacheKey] = out;
    return out ? std::move(*out) : Json::object();
  }

  // nullopt only when `first` itself is unknown. Walked as a loop, bounded, so a
  // file of templates each naming the next cannot run the stack out.
  std::optional<Json> resolveChain(const std::string& first, const Scope& scope, const Where& w) {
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
        scope.reader->fault(w, "templates name one another more than " + std::to_string(kMaxChainLinks) +
                                   " deep, from '" + first + "'");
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
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
      Json mine = **link;
      mine.erase("template");
      mergeOver(out, std::move(mine));
    }
    return out;
  }

  Json prefab(const Json& name, const Scope& scope, const std::string& parentPath, const std::string& path, int depth,
              const std::string* rename) {
    const Where w{path, "prefab"};
    if (!name.is_string()) {
      scope.reader->fault(w, "expected a prefab name");
      incomplete_ = true;
      return Json::object();
    }
    const std::string n = name.get<std::string>();
    if (!isPlainName(n)) {
      scope.reader->fault(w, "'" + n + "' is not a prefab name (a file of " + files_.label + "/prefabs, without folders)");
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
    Prefab& p = load(n);
    if (!p.ok) {
      scope.reader->fault(w, "unknown prefab '" + n + "' (no file " + files_.prefabLabel(n) + ")");
      incomplete_ = true;
      return Json::object();
    }
    inProgress_.push_back(n);
    Json out = object(p.root, Scope{&p.templates, p.reader.get()}, parentPath, depth, rename);
    inProgress_.pop_back();
    return out;
  }

  Prefab& load(const std::string& name) {
    auto [it, fresh] = prefabs_.try_emplace(name);
    Prefab& p = it->second;
    if (!fresh) {
      if (p.ok && p.root.empty()) incomplete_ = true;
      return p;
    }
    p.reader = std::make_unique<Reader>(files_.prefabLabel(name), faults_);
    std::string text;
    const FileRead read = readFile(files_.prefab(name), text);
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
      json->erase("templates");
    }
    p.root = std::move(*json);
    return p;
  }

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

// Component tables: key name -> how to read it.
const std::vector<Key<ImageDef>>& imageKeys() {
  static const std::vector<Key<ImageDef>> keys{
      key("picture", &ImageDef::picture), key("size", &ImageDef::size),       key("pivot", &ImageDef::pivot, kPivot),
      key("color", &ImageDef::color),     key("enabled", &ImageDef::enabled), key("raycast", &ImageDef::raycast),
      key("touch", &ImageDef::touch, kTouchSide), key("wiggle", &ImageDef::wiggle)};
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
                                              key("gravity", &BodyDef::gravity, kGravityScale),
                                              key("freezeX", &BodyDef::freezeX),
                                              key("freezeY", &BodyDef::freezeY),
                                              key("freezeRotation", &BodyDef::freezeRotation)};
  return keys;
}

Key<ButtonDef> bindingKey(std::string_view name, std::vector<std::string> ButtonDef::*member) {
  return {name, [member](const Reader& r, const Json& v, ButtonDef& d, const Where& w) { r.readStrings(v, w, d.*member); }};
}

const std::vector<Key<ButtonDef>>& buttonKeys() {
  static const std::vector<Key<ButtonDef>> keys{key("enabled", &ButtonDef::enabled), bindingKey("click", &ButtonDef::click),
                                                bindingKey("press", &ButtonDef::press),
                                                bindingKey("release", &ButtonDef::release),
                                                key("disabledTint", &ButtonDef::disabledTint)};
  return keys;
}

const std::vector<Key<AudioDef>>& audioKeys() {
  static const std::vector<Key<AudioDef>> keys{key("clip", &AudioDef::clip), key("loop", &AudioDef::loop),
                                               key("volume", &AudioDef::volume, kUnit), key("playOnAwake", &AudioDef::playOnAwake),
                                               key("playOnContact", &AudioDef::playOnContact),
                                               key("playOnTap", &AudioDef::playOnTap),
                                               key("length", &AudioDef::length, kSeconds)};
  return keys;
}

const std::vector<Key<ParticleSettings>>& particleKeys() {
  using P = ParticleSettings;
  static const std::vector<Key<P>> keys{
      key("picture", &P::picture),          key("count", &P::count, kParticleCount),
      key("duration", &P::duration, kSeconds), key("speed", &P::speed, kMagnitude),
      key("spread", &P::spread, kDegreesOfSpread), key("direction", &P::direction),
      key("gravity", &P::gravity),          key("lifetime", &P::lifetime, kLifetime),
      key("size", &P::size, kMagnitude),
      key("fade", &P::fade),       key("color", &P::color)};
  return keys;
}

// Animator: states with tracks of keyframes.
struct PropertyShape {
  const char* name;
  AnimatedProperty property;
  std::size_t values;  // numbers after the time
  const char* form;
  Range range;  // of each value
};
constexpr PropertyShape kProperties[] = {
    {"position", AnimatedProperty::Position, 3, "[t, x, y, z]", kCoordinate},
    {"scale", AnimatedProperty::Scale, 3, "[t, x, y, z]", kScale},
    {"rotation", AnimatedProperty::Rotation, 3, "[t, x, y, z]", kCoordinate},
    {"alpha", AnimatedProperty::Alpha, 1, "[t, a]", kAlpha},
    {"active", AnimatedProperty::Active, 1, "[t, 0|1]", kOnOff},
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
    if (!kSeconds.holds(k[0].get<double>())) {
      r.fault(w, "expected key times " + rangeText(kSeconds) + ", got " + numberText(k[0].get<double>()));
      return;
    }
    for (std::size_t i = 1; i < k.size(); ++i)
      if (!shape.range.holds(k[i].get<double>())) {
        r.fault(w, std::string("expected keys ") + shape.form + " with values " + rangeText(shape.range) + ", got " +
                       numberText(k[i].get<double>()));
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
      key("length", &AnimationState::length, kSeconds), key("loop", &AnimationState::loop), {"tracks", readTracks}};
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
      key("centre", &CameraSettings::centre), key("view", &CameraSettings::viewSize, kViewSize),
      key("distance", &CameraSettings::distance, kViewSize)};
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
         // More would share filter bits and collide where the file says they don't.
         if (names.size() > kMaxLayers)
           rr.fault(w, "at most " + std::to_string(kMaxLayers) + " layers, got " + std::to_string(names.size()));
         else if (!names.empty())
           s.layers = std::move(names);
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

// How far an object can reach in the world, given the most its parents can scale and move it.
struct Reach {
  double scale = 1.0;
  double distance = 0.0;
};

double largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
double largest(const glm::vec2& v) { return std::max(std::abs(v.x), std::abs(v.y)); }

// Each value may be in range while the tree multiplies them past anything physics
// or drawing can take: the first object that goes too far is the fault, once.
void checkReach(const Reader& r, const std::vector<ObjectDef>& objects, Reach parent) {
  constexpr double kDiagonal = 1.7320508;  // a turned vector is at most this much longer than its largest part
  for (const auto& o : objects) {
    Reach reach{parent.scale * largest(o.scale), parent.distance + parent.scale * largest(o.position) * kDiagonal};
    double size = 0.0;
    if (o.image) size = std::max(size, largest(o.image->size) + largest(o.image->size * o.image->pivot));
    if (o.collider) size = std::max(size, largest(o.collider->size) + largest(o.collider->offset));
    if (reach.scale > kMaxWorldScale) {
      r.fault({o.path, "scale"}, "grows to " + numberText(reach.scale) + " times in the world (at most " +
                                     numberText(kMaxWorldScale) + ")");
    } else if (reach.distance > kMaxWorldReach) {
      r.fault({o.path, "position"}, "lies up to " + numberText(reach.distance) + " units out in the world (at most " +
                                        numberText(kMaxWorldReach) + ")");
    } else if (reach.scale * size * kDiagonal > kMaxWorldReach) {
      r.fault({o.path, o.collider ? "collider.size" : "image.size"},
              "spans up to " + numberText(reach.scale * size * kDiagonal) + " units in the world (at most " +
                  numberText(kMaxWorldReach) + ")");
    } else {
      checkReach(r, o.children, reach);
    }
  }
}

}  // namespace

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
  const Expander::Scope scope{&draft.templates, &reader};
  for (auto& o : draft.objects) {
    ObjectDef def;
    readObject(reader, o.is_object() ? expander.object(std::move(o), scope, "", 1) : o, def, "");
    draft.def.objects.push_back(std::move(def));
  }
  draft.def.incomplete = expander.incomplete();
  checkReach(reader, draft.def.objects, {});
  return std::move(draft.def);
}

}  // namespace farm::data
