/*
 * Maps JSON keys to the readers that fill a scene's plain definitions. Tables of Key entries nest
 * as the file does: sceneKeys for the top level, objectKeys for an object, keysOf<T> for a
 * component, and smaller tables for scripts, states and tracks. readObject fills an object's path
 * before its keys, because readChildren calls back into readObject with that path. Names of
 * layers, fields, classes and bound methods are stored as text here and resolved by SceneCheck
 * once the whole scene is read.
 */
#include "engine/data/scene_keys.h"

#include <algorithm>

#include "engine/data/scene_expander.h"

namespace farm::data {

namespace {

// Each kind's keys in scene data: key name -> how to read it into the kind's settings.
template <class T>
using KeyTable = std::vector<Key<typename T::Settings>>;
// Declared without a body: a component kind that lacks its own table below does not build, instead
// of silently losing its keys.
template <class T>
const KeyTable<T>& keysOf();

template <>
const KeyTable<Image>& keysOf<Image>() {
  using S = ImageSettings;
  // Built once, on first use. A third argument to key bounds the value that may be given.
  static const KeyTable<Image> keys{key("picture", &S::picture),
                                    key("size", &S::size),
                                    key("pivot", &S::pivot, kPivot),
                                    key("color", &S::color),
                                    key("enabled", &S::enabled),
                                    key("raycast", &S::raycastTarget),
                                    key("touch", &S::touchSide, kTouchSide),
                                    key("wiggle", &S::wiggleOnTap)};
  return keys;
}

template <>
const KeyTable<BoxCollider>& keysOf<BoxCollider>() {
  using S = ColliderSettings;
  // The layer stays a name here; SceneCheck turns it into an index into the scene's layers.
  static const KeyTable<BoxCollider> keys{key("size", &S::size),       key("offset", &S::offset),
                                          key("enabled", &S::enabled), key("sensor", &S::sensor),
                                          key("layer", &S::layerName), key("pushes", &S::pushes)};
  return keys;
}

// A value that is not a string falls through to the same fault as an unknown word, and the type
// already in d stays.
void readBodyType(const Reader& r, const Json& v, BodySettings& d, const Where& w) {
  static const std::pair<const char*, BodyType> kTypes[] = {
      {"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}};
  for (const auto& [name, type] : kTypes)
    if (v.is_string() && v.get<std::string>() == name) {
      d.type = type;
      return;
    }
  r.fault(w, "expected \"dynamic\", \"kinematic\" or \"static\"");
}

template <>
const KeyTable<RigidBody2D>& keysOf<RigidBody2D>() {
  using S = BodySettings;
  static const KeyTable<RigidBody2D> keys{{"type", readBodyType},
                                          key("gravity", &S::gravityScale, kGravityScale),
                                          key("freezeX", &S::freezePositionX),
                                          key("freezeY", &S::freezePositionY),
                                          key("freezeRotation", &S::freezeRotation)};
  return keys;
}

// The lambda keeps the member pointer, so click, press and release share one reader. The strings
// stay whole until SceneCheck splits them into object, class and method.
Key<ButtonSettings> bindingKey(std::string_view name, std::vector<std::string> ButtonSettings::*member) {
  return {name, [member](const Reader& r, const Json& v, ButtonSettings& d, const Where& w) {
            r.readStrings(v, w, d.*member);
          }};
}

template <>
const KeyTable<Button>& keysOf<Button>() {
  using S = ButtonSettings;
  static const KeyTable<Button> keys{key("enabled", &S::enabled), bindingKey("click", &S::click),
                                     bindingKey("press", &S::press), bindingKey("release", &S::release),
                                     key("disabledTint", &S::disabledTint)};
  return keys;
}

template <>
const KeyTable<AudioSource>& keysOf<AudioSource>() {
  using S = AudioSettings;
  static const KeyTable<AudioSource> keys{key("clip", &S::clip),
                                          key("loop", &S::loop),
                                          key("volume", &S::volume, kUnit),
                                          key("playOnAwake", &S::playOnAwake),
                                          key("playOnContact", &S::playOnContact),
                                          key("playOnTap", &S::playOnTap),
                                          key("length", &S::length, kSeconds)};
  return keys;
}

template <>
const KeyTable<ParticleEmitter>& keysOf<ParticleEmitter>() {
  using P = ParticleSettings;
  static const KeyTable<ParticleEmitter> keys{key("picture", &P::picture),
                                              key("count", &P::count, kParticleCount),
                                              key("duration", &P::duration, kSeconds),
                                              key("speed", &P::speed, kMagnitude),
                                              key("spread", &P::spread, kDegreesOfSpread),
                                              key("direction", &P::direction),
                                              key("gravity", &P::gravity),
                                              key("lifetime", &P::lifetime, kLifetime),
                                              key("size", &P::size, kMagnitude),
                                              key("fade", &P::fade),
                                              key("color", &P::color)};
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
// One row per property drives the checks in readKeyframes: "position" has 3 values, so a key is 4
// numbers, while "alpha" takes [t, a], 2 numbers.
constexpr PropertyShape kProperties[] = {
    {"position", AnimatedProperty::Position, 3, "[t, x, y, z]", kCoordinate},
    {"scale", AnimatedProperty::Scale, 3, "[t, x, y, z]", kScale},
    {"rotation", AnimatedProperty::Rotation, 3, "[t, x, y, z]", kCoordinate},
    {"alpha", AnimatedProperty::Alpha, 1, "[t, a]", kAlpha},
    {"active", AnimatedProperty::Active, 1, "[t, 0|1]", kOnOff},
};

// Reading stops at the first bad key, so a track gives one fault however many keys are wrong; keys
// before it stay in the track.
void readKeyframes(const Reader& r, const Json& keys, const PropertyShape& shape, AnimationTrack& track,
                   const Where& w) {
  if (!r.isArray(keys, w)) return;
  for (const auto& k : keys) {
    // The length is checked first, then the type of the elements, as get<double>() on a string
    // would throw.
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
    // A one-value property such as "alpha" fills just component 0 of the value.
    for (std::size_t i = 0; i < shape.values; ++i) frame.value[static_cast<int>(i)] = k[i + 1].get<float>();
    track.keys.push_back(frame);
  }
  // Keys may be listed in any order; a stable sort keeps two keys with the same time in file
  // order.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Keyframes can be judged just when the property is known, and "keys" may be met before
// "property", so they wait as raw JSON in a draft.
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
  for (std::size_t i = 0; i < v.size(); ++i)
    readTrack(r, v[i], state, {w.path, w.field + "[" + std::to_string(i) + "]"});
}

// Expects d.controller to be there already: a default-made AnimatorSettings has to bring one,
// since the settings are created empty for this reader.
void readStates(const Reader& r, const Json& v, AnimatorSettings& d, const Where& w) {
  static const std::vector<Key<AnimationState>> keys{
      key("length", &AnimationState::length, kSeconds), key("loop", &AnimationState::loop), {"tracks", readTracks}};
  if (!r.isObject(v, w)) return;
  for (const auto& [name, body] : v.items()) {
    AnimationState state;
    state.name = name;
    readKeys(r, body, keys, state, w.at(name));
    // A state with faults is still added, so a "start" naming it is not reported as unknown too.
    d.controller->states.push_back(std::move(state));
  }
}

template <>
const KeyTable<Animator>& keysOf<Animator>() {
  using S = AnimatorSettings;
  // "start" is stored unchecked, since "states" may be read after it; checkAnimator compares them
  // once both are in.
  static const KeyTable<Animator> keys{
      key("enabled", &S::enabled),
      {"start", [](const Reader& r, const Json& v, S& d, const Where& w) { r.read(v, w, d.controller->startState); }},
      {"states", readStates}};
  return keys;
}

// An object's keys: its own, then one per component kind, each read into that kind's settings.
std::vector<Key<ObjectDef>> withComponentKeys(std::vector<Key<ObjectDef>> keys) {
  // The lambda runs once per component kind with that kind as T, so a kind added to ComponentKinds
  // gets its key here.
  ComponentKinds::each([&keys]<class T>() {
    keys.push_back({T::kind.key, [](const Reader& r, const Json& v, ObjectDef& o, const Where& w) {
                      typename T::Settings settings;
                      readKeys(r, v, keysOf<T>(), settings, w);
                      // Filling the optional is what gives the object the component, so "button":
                      // {} is a button with default settings.
                      o.get<T>() = std::move(settings);
                    }});
  });
  return keys;
}

// Scripts and their field values.
void readFieldValue(const Reader& r, const Json& v, FieldValue& out, const Where& w) {
  // null is a reference left empty on purpose and counts as valid; false means the value has the
  // wrong type.
  auto one = [&](const Json& x) -> bool {
    if (x.is_string())
      out.refs.emplace_back(x.get<std::string>());
    else if (x.is_null())
      out.refs.emplace_back(std::nullopt);
    else
      return false;
    return true;
  };
  // "cow" gives one reference with isList false, ["cow"] one with isList true, and [] a list
  // without references. SceneCheck compares isList with the field it binds.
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

// Shared by a script's "fields" and the scene's "defaults". Faults carry the field name in place
// of w's own field.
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
      key("class", &ScriptDef::cls),
      key("enabled", &ScriptDef::enabled),
      {"fields", [](const Reader& rr, const Json& f, ScriptDef& s, const Where& ww) {
         readFieldValues(rr, f, s.fields, {ww.path, ""});
       }}};
  if (!r.isArray(v, w)) return;
  for (std::size_t i = 0; i < v.size(); ++i) {
    ScriptDef s;
    // The same "scripts[0]" form as SceneCheck uses, so faults of both stages point at the script
    // alike.
    readKeys(r, v[i], keys, s, {w.path, "scripts[" + std::to_string(i) + "]"});
    o.scripts.push_back(std::move(s));
  }
}

// Calls readObject, which calls back here for the next level. The nesting is bounded beforehand,
// as the expander turns objects past its depth limit into stubs.
void readChildren(const Reader& r, const Json& v, ObjectDef& o, const Where& w) {
  if (!r.isArray(v, w)) return;
  for (const auto& c : v) {
    ObjectDef child;
    readObject(r, c, child, o.path);
    o.children.push_back(std::move(child));
  }
}

const std::vector<Key<ObjectDef>>& objectKeys() {
  // The "name" entry does nothing but has to be listed, so that "name" counts as a known key of an
  // object.
  static const std::vector<Key<ObjectDef>> keys = withComponentKeys(
      {{"name", [](const Reader&, const Json&, ObjectDef&, const Where&) {}},  // read first, for the path
       key("active", &ObjectDef::active),
       key("position", &ObjectDef::position),
       key("rotation", &ObjectDef::rotation),
       {"scale", [](const Reader& r, const Json& v, ObjectDef& o, const Where& w) { r.readScale(v, w, o.scale); }},
       {"scripts", readScripts},
       {"children", readChildren}});
  return keys;
}

// Runs after the object's keys are read, states included. An empty start state is accepted.
void checkAnimator(const Reader& r, const ObjectDef& o) {
  const auto& animator = o.get<Animator>();
  if (!animator) return;
  const auto& c = *animator->controller;
  if (!c.startState.empty() && !c.find(c.startState))
    r.fault({o.path, "animator.start"}, "unknown state '" + c.startState + "'");
}

// Top level.

void readCamera(const Reader& r, const Json& v, SceneDraft& d, const Where&) {
  static const std::vector<Key<CameraSettings>> keys{key("centre", &CameraSettings::centre),
                                                     key("view", &CameraSettings::viewSize, kViewSize),
                                                     key("distance", &CameraSettings::distance, kViewSize)};
  readKeys(r, v, keys, d.def.camera, {"camera", ""});
}

void readLayerPairs(const Reader& r, const Json& v, SceneDef& d, const Where& w) {
  if (!r.isArray(v, w)) return;
  for (const auto& pair : v) {
    // The size is tested before the two elements, which keeps pair[0] and pair[1] in bounds.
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
      {"layers",
       [](const Reader& rr, const Json& l, SceneDef& s, const Where& w) {
         // Read into a local list first: an empty or overlong one leaves the layers as they were,
         // with "default" in place.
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

}  // namespace

void readObject(const Reader& r, const Json& v, ObjectDef& o, const std::string& parentPath) {
  // The path is built even for a bad name, so faults have a place: an unnamed object under
  // "root/yard" is "root/yard/?".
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
  // Goes on after a name fault, so the object's other faults show in the same run; o.path must be
  // set by now for readChildren.
  readKeys(r, v, objectKeys(), o, w);
  checkAnimator(r, o);
}

const std::vector<Key<SceneDraft>>& sceneKeys() {
  // "templates" and "objects" are kept as raw JSON, because objects can be expanded just when the
  // templates are known, whatever the order of keys.
  static const std::vector<Key<SceneDraft>> keys{
      {"camera", readCamera},
      {"physics", readPhysics},
      {"templates",
       [](const Reader& r, const Json& v, SceneDraft& d, const Where&) {
         if (r.isObject(v, {"templates", ""})) d.templates = v;
       }},
      {"defaults", readDefaults},
      {"objects", [](const Reader& r, const Json& v, SceneDraft& d, const Where&) {
         if (r.isArray(v, {"objects", ""})) d.objects = v;
       }}};
  return keys;
}

}  // namespace farm::data
