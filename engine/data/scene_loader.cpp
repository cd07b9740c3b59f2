/*
 * Checks a scene definition against the registered script classes, the assets folder and itself,
 * then builds the live Scene from what has resolved. SceneCheck flattens the object tree into
 * plans and turns object names into indices into that list, collecting faults as it goes; build
 * then runs over the plans without reporting anything. SceneLoader::load throws when there are
 * faults, so build meets none, while check stops short of building and returns them. Plans point
 * into the SceneDef and the registry, which have to outlive them.
 */
#include "engine/data/scene_loader.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/audio/sound_length.h"

#include "engine/data/game_config.h"
#include "engine/data/json_reader.h"
#include "engine/data/scene_definition.h"

namespace farm {

namespace data {
namespace {

// Whether an object of the file carries what a field of `kind` needs.
bool hasKind(const ObjectDef& o, const ComponentKind& kind) {
  // A field of kind kObjectKind fits whatever object it is given; other kinds need the matching
  // component on the object.
  bool has = kind.key == kObjectKind.key;
  ComponentKinds::each([&]<class T>() { has = has || (T::kind.key == kind.key && o.get<T>()); });
  return has;
}

// A sound clip's length in seconds, from its file under assets/.
using ClipLength = std::function<float(const std::string& clip)>;

using BoundFields = std::vector<std::pair<const FieldInfo*, std::vector<int>>>;  // object indices, -1 = empty

struct ScriptPlan {
  const ScriptDef* def = nullptr;
  const ScriptClass* cls = nullptr;
  BoundFields fields;
};

// One "<object>:<Class>.<Method>" string resolved: object is an index into the plans, and method
// is known to exist on cls.
struct BindingPlan {
  int object = -1;
  const ScriptClass* cls = nullptr;
  std::string method;
};

// One object, flattened in creation order (depth first, as the file lists them).
struct ObjectPlan {
  const ObjectDef* def = nullptr;
  // Less than the object's own index, since a parent is listed before its children; passes over
  // the plans rely on it.
  int parent = -1;
  int layer = 0;
  std::vector<ScriptPlan> scripts;
  std::vector<BindingPlan> click, press, release;
};

// Everything the build needs, checked: what is in `plans` has resolved.
class SceneCheck {
 public:
  // The steps build on one another: index fills the tables resolve looks in, checkDefaults
  // prepares what checkScript merges, and checkObject sets the layers that checkPhysicsLoad
  // compares and marks the broken objects that checkBindings passes over.
  SceneCheck(const SceneDef& def, const ScriptRegistry& registry, const std::filesystem::path& assetsDir,
             const Reader& reader)
      : def_(def), registry_(registry), assetsDir_(assetsDir), assetsLabel_(folderLabel(assetsDir)), reader_(reader) {
    index(def.objects, -1);
    checkLayers();
    checkDefaults();
    // Scripts before bindings, so an unknown class is the first line, not the last after its buttons.
    for (auto& plan : plans) checkObject(plan);
    for (auto& plan : plans) checkButtons(plan);
    reportUnknownClasses();
    checkPhysicsLoad();
  }

  std::vector<ObjectPlan> plans;
  std::vector<std::pair<int, int>> ignored;
  // Pictures and sounds named but not under assets/: faults for --validate, while a scene
  // that is played goes on without them (a placeholder shows instead).
  const std::vector<LoadFault>& missingFiles() const { return missing_; }

 private:
  void index(const std::vector<ObjectDef>& objects, int parent) {
    for (const auto& o : objects) {
      // The index is taken before the children are added. For root holding a and b, with c inside
      // a, the order is root 0, a 1, c 2, b 3 and the parents are -1, 0, 1, 0.
      const int i = static_cast<int>(plans.size());
      ObjectPlan plan;
      plan.def = &o;
      plan.parent = parent;
      plans.push_back(std::move(plan));
      byName_[o.name].push_back(i);
      byPath_[o.path].push_back(i);
      index(o.children, i);
    }
  }

  int layerIndex(const std::string& name) const {
    auto it = std::find(def_.layers.begin(), def_.layers.end(), name);
    return it == def_.layers.end() ? -1 : static_cast<int>(it - def_.layers.begin());
  }

  void checkLayers() {
    for (const auto& [a, b] : def_.ignore) {
      const int ia = layerIndex(a), ib = layerIndex(b);
      for (const auto* n : {&a, &b})
        if (layerIndex(*n) < 0) reader_.fault({"physics", "ignore"}, "unknown layer '" + *n + "'");
      // Kept only when both names are known, so ignored holds no -1.
      if (ia >= 0 && ib >= 0) ignored.emplace_back(ia, ib);
    }
  }

  // An object by unique name or by path from a root; -1 after a fault.
  int resolve(const std::string& ref, const Where& w) const {
    // A slash makes it a path, which must start at a root: "cow" is looked up by name,
    // "root/yard/cow" by full path. A root's own path has no slash and is found by name.
    const bool isPath = ref.find('/') != std::string::npos;
    const auto& table = isPath ? byPath_ : byName_;
    auto it = table.find(ref);
    if (it == table.end()) {
      // With a prefab unread, what is missing is most likely in it: its fault says it all.
      if (!def_.incomplete) reader_.fault(w, "no object '" + ref + "'");
      return -1;
    }
    if (it->second.size() > 1) {
      const std::string n = std::to_string(it->second.size());
      if (isPath)
        reader_.fault(w, "ambiguous path '" + ref + "' (" + n + " objects)");
      else
        reader_.fault(w, "ambiguous name '" + ref + "' (" + n + " objects): use a path such as '" +
                             plans[it->second.front()].def->path + "'");
      return -1;
    }
    return it->second.front();
  }

  // Gives back the fields that resolved completely. References after a bad one are still tried, so
  // their faults show too, but a field with one failure is left out.
  BoundFields bindFields(const ScriptClass& cls, const FieldValues& values, const std::string& path) const {
    BoundFields out;
    for (const auto& [name, value] : values) {
      const Where w{path, name};
      const FieldInfo* f = cls.field(name);
      if (!f) {
        reader_.fault(w, cls.name + " has no such field");
        continue;
      }
      if (f->isArray != value.isList) {
        reader_.fault(w, f->isArray ? cls.name + "." + name + " is a list: expected [...]"
                                    : cls.name + "." + name + " takes one object, not a list");
        continue;
      }
      std::vector<int> objects;
      bool ok = true;
      for (const auto& ref : value.refs) {
        // A null reference stays -1 without clearing ok: ["cow", null] binds as the cow's index
        // followed by -1, which becomes a null pointer in buildScripts.
        int i = -1;
        if (ref) {
          i = resolve(*ref, w);
          if (i >= 0 && !hasKind(*plans[i].def, f->kind)) {
            reader_.fault(w, "'" + plans[i].def->path + "' has no " + std::string(f->kind.noun));
            i = -1;
          }
          ok = ok && i >= 0;
        }
        objects.push_back(i);
      }
      if (ok) out.emplace_back(f, std::move(objects));
    }
    return out;
  }

  void checkDefaults() {
    for (const auto& [clsName, values] : def_.defaults) {
      const std::string path = "defaults/" + clsName;
      const ScriptClass* cls = registry_.find(clsName);
      if (!cls) {
        // Registered with a count of 0, so objects that name the class later add to the count
        // instead of repeating the fault.
        if (unknown_.try_emplace(clsName, 0).second)
          reader_.fault({path, ""}, "unknown script class '" + clsName + "'");
        continue;
      }
      // Resolved once per class here and copied into each script of that class by checkScript.
      defaults_[clsName] = bindFields(*cls, values, path);
    }
  }

  // Two outcomes: a path that leaves the folder is a fault that stops the load, while a missing or
  // unreadable file goes to missing_, which load turns into notes and check into faults. An empty
  // name means no file was asked for.
  void checkFile(const std::string& file, const Where& w) const {
    if (file.empty()) return;
    if (!staysInside(file)) {
      reader_.fault(w, "'" + file + "' leaves the " + assetsLabel_ + " folder");
      return;
    }
    // The disk is asked once per file, yet each place that names a bad file gets a line of its
    // own.
    auto [it, fresh] = files_.try_emplace(file, FileRead::Ok);
    // Only the kind of file: its content is the picture's or the sound's reader's to judge.
    if (fresh) it->second = checkInside(assetsDir_, file, kMaxPictureFileBytes);
    if (it->second == FileRead::Missing)
      missing_.push_back({reader_.file(), w.path, w.field, "no file '" + assetsLabel_ + "/" + file + "'"});
    else if (it->second != FileRead::Ok)
      missing_.push_back({reader_.file(), w.path, w.field,
                          "'" + assetsLabel_ + "/" + file + "' " + fileProblem(it->second, kMaxPictureFileBytes)});
  }

  void checkScript(ObjectPlan& plan, const ScriptDef& s, std::size_t n) {
    const Where w{plan.def->path, "scripts[" + std::to_string(n) + "].class"};
    const ScriptClass* cls = s.cls.empty() ? nullptr : registry_.find(s.cls);
    if (!cls) {
      broken_.insert(plan.def);
      if (s.cls.empty()) {
        reader_.fault(w, "missing");
      } else if (auto [it, fresh] = unknown_.try_emplace(s.cls, 0); !fresh) {
        ++it->second;  // one line per class, counting the rest
      } else {
        reader_.fault(w, "unknown script class '" + s.cls + "'");
      }
      return;
    }
    ScriptPlan sp{&s, cls, {}};
    if (auto d = defaults_.find(s.cls); d != defaults_.end()) sp.fields = d->second;
    for (auto& own : bindFields(*cls, s.fields, plan.def->path)) {
      // Own values replace a default for the same field: defaults for home and food with an own
      // food give home from the defaults and food from the script.
      auto same = std::find_if(sp.fields.begin(), sp.fields.end(), [&](const auto& f) { return f.first == own.first; });
      if (same != sp.fields.end())
        *same = std::move(own);
      else
        sp.fields.push_back(std::move(own));
    }
    plan.scripts.push_back(std::move(sp));
  }

  struct BindingText {
    std::string object, cls, method;
  };

  // "<object>:<Class>.<Method>" in its parts; nullopt after a fault.
  std::optional<BindingText> splitBinding(const std::string& b, const Where& w) const {
    // The last colon and the first dot after it are the cuts, so the object part may hold colons
    // and dots. "yard/cow:Cow.feed" has them at 8 and 12 and splits into "yard/cow", "Cow" (12 - 8
    // - 1 = 3 characters) and "feed".
    const auto colon = b.rfind(':');
    const auto dot = colon == std::string::npos ? std::string::npos : b.find('.', colon);
    if (dot == std::string::npos || colon == 0 || dot == colon + 1 || dot + 1 == b.size()) {
      reader_.fault(w, "'" + b + "' is not \"<object>:<Class>.<Method>\"");
      return std::nullopt;
    }
    return BindingText{b.substr(0, colon), b.substr(colon + 1, dot - colon - 1), b.substr(dot + 1)};
  }

  // "*": the one script of the object whose class has the method, so a prefab's
  // buttons can call whichever class the including scene puts on the holder.
  std::optional<std::string> classWithMethod(int target, const std::string& method, const Where& w) const {
    std::vector<std::string> matches;
    for (const ScriptDef& s : plans[target].def->scripts)
      if (const ScriptClass* c = registry_.find(s.cls); c && c->method(method)) matches.push_back(s.cls);
    // Exactly one may match. Two scripts of the same class count as two, since the binding could
    // not tell them apart.
    if (matches.size() == 1) return matches.front();
    reader_.fault(w, "'" + plans[target].def->path + "' has " + (matches.empty() ? "no" : "more than one") +
                         " script with a method '" + method + "'");
    return std::nullopt;
  }

  // The class a binding calls, known, on its object and with the method; null after a fault.
  const ScriptClass* boundClass(int target, std::string clsName, const std::string& method, const Where& w) const {
    // clsName is a copy so that "*" can be replaced by the class found; the checks below then
    // apply to both forms.
    if (clsName == "*") {
      auto found = classWithMethod(target, method, w);
      if (!found) return nullptr;
      clsName = *found;
    }
    const ScriptClass* cls = registry_.find(clsName);
    const auto& scripts = plans[target].def->scripts;
    if (!cls)
      reader_.fault(w, "unknown script class '" + clsName + "'");
    else if (std::none_of(scripts.begin(), scripts.end(), [&](const ScriptDef& s) { return s.cls == clsName; }))
      reader_.fault(w, "'" + plans[target].def->path + "' has no " + clsName + " script");
    else if (!cls->method(method))
      reader_.fault(w, clsName + " has no method '" + method + "'");
    else
      return cls;
    return nullptr;
  }

  void checkBindings(const std::vector<std::string>& bindings, std::vector<BindingPlan>& out, const Where& w) const {
    // A faulty binding is skipped and the rest are still checked; those that resolve keep their
    // file order.
    for (const auto& b : bindings) {
      const auto text = splitBinding(b, w);
      if (!text) continue;
      const int target = resolve(text->object, w);
      if (target < 0) continue;
      if (broken_.count(plans[target].def)) continue;  // its script class is the fault, already said
      if (const ScriptClass* cls = boundClass(target, text->cls, text->method, w))
        out.push_back({target, cls, text->method});
    }
  }

  // A box in the world, its corners as the object's matrix places them, for the start-up overlaps.
  struct WorldBox {
    // The smallest upright box around the four corners. For a rotated collider it is larger than
    // the collider, so overlaps may count pairs that do not quite touch.
    glm::vec2 low, high;
    int object = -1;  // the plan of the collider
    int body = -1;    // the plan whose body the collider rides on, or the collider's own
    bool falls = false;
    int layer = 0;
    // Strict comparisons: boxes that share just an edge, such as tiles laid side by side, do not
    // overlap.
    bool overlaps(const WorldBox& o) const {
      return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
  };

  // Box2D's work grows with bodies in touch: a pile of them on one spot costs seconds a
  // frame, and a few thousand bodies gigabytes. Bounded here, before anything is built.
  void checkPhysicsLoad() {
    // One forward pass is enough, because a parent's matrix and active state are in place before
    // its children are reached.
    std::vector<glm::mat4> world(plans.size());
    std::vector<bool> active(plans.size());
    std::vector<WorldBox> boxes;
    std::size_t bodies = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
      const ObjectDef& o = *plans[i].def;
      const int parent = plans[i].parent;
      const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.position) * eulerRotation(o.rotation) *
                              glm::scale(glm::mat4(1.0f), o.scale);
      world[i] = parent >= 0 ? world[parent] * local : local;
      active[i] = o.active && (parent < 0 || active[parent]);
      const auto& collider = o.get<BoxCollider>();
      if (!collider && !o.get<RigidBody2D>()) continue;
      // Compared with == so the fault is given once, at the object that crosses the limit, while
      // counting goes on. Inactive objects count too.
      if (++bodies == kMaxBodies + 1)
        reader_.fault({o.path, o.get<RigidBody2D>() ? "body" : "collider"},
                      "more than " + std::to_string(kMaxBodies) + " objects with a collider or a body in one scene");
      if (collider && active[i] && collider->enabled && !collider->sensor) boxes.push_back(worldBox(i, world[i]));
    }
    // The pass over pairs below grows with the square of the boxes, so it must not start with a
    // count past the limit.
    if (bodies > kMaxBodies) return;
    std::size_t pairs = 0;
    for (std::size_t b = 1; b < boxes.size(); ++b)  // the fault names the collider that crossed the bound
      for (std::size_t a = 0; a < b; ++a)
        if (startsPushing(boxes[a], boxes[b]) && ++pairs > kMaxStartingOverlaps) {
          const ObjectDef& o = *plans[static_cast<std::size_t>(boxes[b].object)].def;
          reader_.fault({o.path, "collider"}, "more than " + std::to_string(kMaxStartingOverlaps) +
                                                  " pairs of colliders overlap at the start, one of them falling "
                                                  "(bodies piled on one spot?)");
          return;
        }
  }

  WorldBox worldBox(std::size_t i, const glm::mat4& world) const {
    const ColliderSettings& c = *plans[i].def->get<BoxCollider>();
    // Starts inside out, low at the largest float and high at the lowest, so the first corner sets
    // both.
    WorldBox box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f)}) {
      // With size (2, 1) and offset (3, 0), the corner (0.5, 0.5) is the local point (4, 0.5): 3 +
      // 0.5 * 2 and 0 + 0.5 * 1.
      const glm::vec2 p(world * glm::vec4(c.offset + corner * c.size, 0.0f, 1.0f));
      box.low = glm::min(box.low, p);
      box.high = glm::max(box.high, p);
    }
    // The nearest body, on the object itself or up its parents, carries the collider. Colliders
    // under one body thus share its index and are not counted against each other.
    for (int up = static_cast<int>(i); up >= 0; up = plans[static_cast<std::size_t>(up)].parent)
      if (const auto& body = plans[static_cast<std::size_t>(up)].def->get<RigidBody2D>()) {
        box.body = up;
        box.falls = body->type == BodyType::Dynamic;
        break;
      }
    box.object = static_cast<int>(i);
    if (box.body < 0) box.body = box.object;
    box.layer = plans[i].layer;
    return box;
  }

  bool startsPushing(const WorldBox& a, const WorldBox& b) const {
    // Two boxes on one body, or two that are both at rest, do not count; at least one must ride on
    // a dynamic body.
    if (a.body == b.body || !(a.falls || b.falls) || !a.overlaps(b)) return false;
    for (auto [x, y] : ignored)
      if ((x == a.layer && y == b.layer) || (x == b.layer && y == a.layer)) return false;
    return true;
  }

  void checkObject(ObjectPlan& plan) {
    const ObjectDef& o = *plan.def;
    // A collider without a layer name keeps layer 0, the first in the scene's list.
    if (const auto& collider = o.get<BoxCollider>(); collider && !collider->layerName.empty()) {
      plan.layer = layerIndex(collider->layerName);
      if (plan.layer < 0) reader_.fault({o.path, "collider.layer"}, "unknown layer '" + collider->layerName + "'");
    }
    if (const auto& image = o.get<Image>()) checkFile(image->picture, {o.path, "image.picture"});
    if (const auto& particles = o.get<ParticleEmitter>()) checkFile(particles->picture, {o.path, "particles.picture"});
    if (const auto& audio = o.get<AudioSource>()) checkFile(audio->clip, {o.path, "audio.clip"});
    if (o.get<Animator>()) checkTracks(o);
    for (std::size_t i = 0; i < o.scripts.size(); ++i) checkScript(plan, o.scripts[i], i);
  }

  void checkButtons(ObjectPlan& plan) {
    const ObjectDef& o = *plan.def;
    const auto& button = o.get<Button>();
    if (!button) return;
    checkBindings(button->click, plan.click, {o.path, "button.click"});
    checkBindings(button->press, plan.press, {o.path, "button.press"});
    checkBindings(button->release, plan.release, {o.path, "button.release"});
  }

  // A track's target is a path of child names from the animator's object, as the animator looks it up.
  void checkTracks(const ObjectDef& o) const {
    for (const auto& state : o.get<Animator>()->controller->states)
      for (std::size_t i = 0; i < state.tracks.size(); ++i) {
        const std::string& target = state.tracks[i].target;
        // An empty target skips the loop and stays at the animator's own object.
        const ObjectDef* at = &o;
        std::size_t begin = 0;
        while (at && begin < target.size()) {
          // Without a further slash find gives npos, which min cuts to the length. "body/head"
          // gives "body" from 0 to 4 and "head" from 5 to 9; begin is then 10 and the loop ends.
          const std::size_t end = std::min(target.find('/', begin), target.size());
          const std::string_view name = std::string_view(target).substr(begin, end - begin);
          auto child = std::find_if(at->children.begin(), at->children.end(),
                                    [&](const ObjectDef& c) { return c.name == name; });
          at = child == at->children.end() ? nullptr : &*child;
          begin = end + 1;
        }
        if (!at)
          reader_.fault({o.path, "animator.states." + state.name + ".tracks[" + std::to_string(i) + "].target"},
                        "no object '" + target + "' under '" + o.path + "'");
      }
  }

  // "unknown script class 'X'" once per class, saying how many more objects name it.
  void reportUnknownClasses() const {
    // A class on three objects has a count of 2 after its first fault, so that line gains "(and on
    // 2 more objects)". The text given to amend must match the fault written in checkDefaults and
    // checkScript.
    for (const auto& [cls, more] : unknown_)
      if (more > 0)
        reader_.amend("unknown script class '" + cls + "'",
                      " (and on " + std::to_string(more) + " more object" + (more > 1 ? "s" : "") + ")");
  }

  const SceneDef& def_;
  const ScriptRegistry& registry_;
  std::filesystem::path assetsDir_;
  std::string assetsLabel_;
  const Reader& reader_;
  std::unordered_map<std::string, std::vector<int>> byName_, byPath_;
  std::unordered_map<std::string, BoundFields> defaults_;
  std::set<const ObjectDef*> broken_;   // objects with a script of no known class
  std::map<std::string, int> unknown_;  // class: how many more objects name it after the first
  mutable std::unordered_map<std::string, FileRead> files_;
  mutable std::vector<LoadFault> missing_;
};

void buildComponents(GameObject& o, const ObjectPlan& plan, const ClipLength& clipLength) {
  const ObjectDef& d = *plan.def;
  o.setActive(d.active);
  o.setLocalPosition(d.position);
  o.setLocalEulerAngles(d.rotation);
  o.setLocalScale(d.scale);
  ComponentKinds::each([&]<class T>() {
    if (const auto& settings = d.get<T>()) o.add<T>().setUp(*settings);
  });
  // Set after setUp, because the settings know the layer by name and the index is worked out in
  // the plan.
  if (BoxCollider* c = o.collider()) c->layer = plan.layer;
  // A length already above zero wins; otherwise the clip's file is measured, provided a clip is
  // named.
  if (AudioSource* a = o.audio(); a && !(a->length > 0.0f) && !a->clip.empty()) a->length = clipLength(a->clip);
}

// Needs the complete made list: a field may point at an object that comes later in the file than
// the script holding it.
void buildScripts(GameObject& o, const ObjectPlan& plan, const std::vector<GameObject*>& made, Platform& platform) {
  for (const auto& sp : plan.scripts) {
    Script& s = sp.cls->addTo(o, platform);
    for (const auto& [field, indices] : sp.fields) {
      std::vector<GameObject*> objects;
      objects.reserve(indices.size());
      for (int i : indices) objects.push_back(i >= 0 ? made[i] : nullptr);
      field->bind(s, objects);
    }
    s.setEnabled(sp.def->enabled);
  }
}

// Looks for the script by class on the finished object, so it has to run after buildScripts. With
// two scripts of the class, the first is called.
std::vector<MethodBinding> buildBindings(const std::vector<BindingPlan>& plans, const std::vector<GameObject*>& made) {
  std::vector<MethodBinding> out;
  for (const auto& b : plans)
    for (const auto& s : made[b.object]->scripts())
      if (&s->scriptClass() == b.cls) {
        out.push_back({s.get(), b.method});
        break;
      }
  return out;
}

// Three passes over the same indices: objects with their components, then scripts, whose fields
// need the objects, then button bindings, which need the scripts.
std::unique_ptr<Scene> build(std::string_view name, const SceneDef& def, const SceneCheck& check, Platform& platform,
                             const ClipLength& clipLength) {
  auto scene = std::make_unique<Scene>(std::string(name));
  std::vector<GameObject*> made;
  made.reserve(check.plans.size());
  for (const auto& plan : check.plans) {
    made.push_back(&scene->create(plan.def->name, plan.parent >= 0 ? made[plan.parent] : nullptr));
    buildComponents(*made.back(), plan, clipLength);
  }
  for (std::size_t i = 0; i < made.size(); ++i) buildScripts(*made[i], check.plans[i], made, platform);
  for (std::size_t i = 0; i < made.size(); ++i) {
    Button* button = made[i]->button();
    if (!button) continue;
    button->onClick = buildBindings(check.plans[i].click, made);
    button->onPress = buildBindings(check.plans[i].press, made);
    button->onRelease = buildBindings(check.plans[i].release, made);
  }
  scene->camera = def.camera;
  scene->physics.gravity = def.gravity;
  scene->physics.layers.names = def.layers;
  scene->physics.layers.ignored = check.ignored;
  return scene;
}

}  // namespace
}  // namespace data

SceneLoader::SceneLoader(std::filesystem::path dataDir, std::filesystem::path assetsDir, const ScriptRegistry& registry)
    : dataDir_(std::move(dataDir)), assetsDir_(std::move(assetsDir)), registry_(registry) {}

std::unique_ptr<Scene> SceneLoader::load(std::string_view sceneName, Platform& platform) {
  const data::DataFiles files{dataDir_, data::folderLabel(dataDir_)};
  std::vector<LoadFault> faults;
  const data::SceneDef def = data::readSceneDefinition(files, sceneName, faults);
  const data::Reader reader(files.sceneLabel(sceneName), faults);
  // Checking goes on after faults in reading, so the exception carries both kinds in one go.
  const data::SceneCheck check(def, registry_, assetsDir_, reader);
  if (!faults.empty()) throw SceneDataError(std::move(faults));
  auto scene = data::build(sceneName, def, check, platform, [this](const std::string& clip) {
    // Lengths stay in the loader, so a clip is measured once over the scenes it loads.
    auto [it, fresh] = clipLengths_.try_emplace(clip, 0.0f);
    if (fresh) it->second = soundLengthSeconds(assetsDir_, clip);
    return it->second;
  });
  for (const auto& missing : check.missingFiles()) scene->notes.push_back(missing.line() + "; playing on without it");
  return scene;
}

// The same steps as load without the build, so no Platform is needed; missing files count as
// faults here.
std::vector<LoadFault> SceneLoader::check(std::string_view sceneName) const {
  const data::DataFiles files{dataDir_, data::folderLabel(dataDir_)};
  std::vector<LoadFault> faults;
  const data::SceneDef def = data::readSceneDefinition(files, sceneName, faults);
  const data::Reader reader(files.sceneLabel(sceneName), faults);
  const data::SceneCheck check(def, registry_, assetsDir_, reader);
  faults.insert(faults.end(), check.missingFiles().begin(), check.missingFiles().end());
  return faults;
}

std::vector<std::string> SceneLoader::sceneNames() const {
  std::vector<std::string> names;
  // Every entry, not only regular files: one that cannot be read is a fault of its own to --validate.
  for (const auto& file : data::entriesIn(dataDir_ / "scenes"))
    if (file.extension() == ".json") names.push_back(file.stem().string());
  // Sorted so the result does not hang on the order the folder lists its entries.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<LoadFault> validateAll(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
                                   const ScriptRegistry& registry) {
  const SceneLoader loader(dataDir, assetsDir, registry);
  std::vector<LoadFault> faults;
  std::set<std::string> said;  // a prefab's fault shows in every scene that uses it: once is enough
  // Two faults are the same when their line() texts match.
  auto add = [&](const std::vector<LoadFault>& more) {
    for (const auto& f : more)
      if (said.insert(f.line()).second) faults.push_back(f);
  };
  const auto names = loader.sceneNames();
  // An empty scenes folder is a fault, or a wrong data path would pass with no scene checked.
  if (names.empty()) faults.push_back({data::folderLabel(dataDir) + "/scenes", "", "", "no scene files (*.json)"});
  for (const auto& name : names) add(loader.check(name));
  add(loadGameConfig(dataDir).faults);
  return faults;
}

}  // namespace farm
