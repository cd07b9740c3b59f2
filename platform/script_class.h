#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/script.h"

namespace farm {

// What a scene-bound field needs of the objects it is set to: a component kind, or kObjectKind.
template <class T>
constexpr ComponentKind kindOf() {
  if constexpr (std::is_same_v<T, GameObject>)
    return kObjectKind;
  else
    return T::kind;
}

struct FieldInfo {
  std::string name;
  ComponentKind kind = kObjectKind;
  bool isArray = false;
  // Sets the field from resolved objects (one for a single field; null = left empty).
  // The loader has already checked each object carries the component.
  std::function<void(Script&, const std::vector<GameObject*>&)> bind;
  // Reads the field back as objects (a component's object), for scenario selectors.
  std::function<std::vector<GameObject*>(const Script&)> objects;
  std::function<void(Script&)> stampName;
};

struct MethodInfo {
  std::string name;
  std::function<void(Script&)> call;
};

// A script class as scene data and delayed calls see it: its name, its
// scene-bound fields and its named methods, each declared once.
class ScriptClass {
 public:
  std::string name;
  std::function<std::unique_ptr<Script>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool handlesDrag = false;  // drags go to the nearest object whose script takes them

  const FieldInfo* field(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const MethodInfo* method(std::string_view n) const {
    for (const auto& m : methods)
      if (m.name == n) return &m;
    return nullptr;
  }
  // Gives every Ref field its name, so an empty one says which it is.
  void stampNames(Script& s) const {
    for (const auto& f : fields) f.stampName(s);
  }
  // Puts a script of this class on `on`, tied to the class and the services; starts nothing.
  Script& addTo(GameObject& on, Platform& platform) const { return addTo(on, platform, create()); }
  Script& addTo(GameObject& on, Platform& platform, std::unique_ptr<Script> script) const {
    Script& s = on.addScript(std::move(script));
    s.attach(on, *this, platform);
    stampNames(s);
    return s;
  }
};

// Declares a class's fields and methods against its member pointers:
//   ScriptClassBuilder<CowScene>("CowScene").draggable()
//       .field("pipe", &CowScene::pipe).method("GrassGetTrue", &CowScene::GrassGetTrue)
template <class S>
class ScriptClassBuilder {
 public:
  explicit ScriptClassBuilder(std::string name) {
    cls_.name = std::move(name);
    cls_.create = [] { return std::make_unique<S>(); };
  }
  ScriptClassBuilder& draggable() {
    cls_.handlesDrag = true;
    return *this;
  }
  template <class T>
  ScriptClassBuilder& field(std::string name, Ref<T> S::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = kindOf<T>();
    f.bind = [member](Script& s, const std::vector<GameObject*>& objs) {
      GameObject* o = objs.empty() ? nullptr : objs.front();
      static_cast<S&>(s).*member = o ? componentOf<T>(*o) : nullptr;
    };
    f.objects = [member](const Script& s) {
      T* t = (static_cast<const S&>(s).*member).pointer();
      return std::vector<GameObject*>{t ? objectOf(t) : nullptr};
    };
    f.stampName = [member, name](Script& s) { (static_cast<S&>(s).*member).setName(name); };
    cls_.fields.push_back(std::move(f));
    return *this;
  }
  template <class T>
  ScriptClassBuilder& field(std::string name, RefArray<T> S::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = kindOf<T>();
    f.isArray = true;
    f.bind = [member](Script& s, const std::vector<GameObject*>& objs) {
      std::vector<T*> items;
      for (GameObject* o : objs) items.push_back(o ? componentOf<T>(*o) : nullptr);
      static_cast<S&>(s).*member = std::move(items);
    };
    f.objects = [member](const Script& s) {
      std::vector<GameObject*> out;
      for (T* t : (static_cast<const S&>(s).*member).items()) out.push_back(t ? objectOf(t) : nullptr);
      return out;
    };
    f.stampName = [member, name](Script& s) { (static_cast<S&>(s).*member).setName(name); };
    cls_.fields.push_back(std::move(f));
    return *this;
  }
  ScriptClassBuilder& method(std::string name, void (S::*fn)()) {
    cls_.methods.push_back({std::move(name), [fn](Script& s) { (static_cast<S&>(s).*fn)(); }});
    return *this;
  }
  // A named method that is one row of a table: `fn` runs that row on the script.
  ScriptClassBuilder& method(std::string name, std::function<void(S&)> fn) {
    cls_.methods.push_back({std::move(name), [fn = std::move(fn)](Script& s) { fn(static_cast<S&>(s)); }});
    return *this;
  }
  ScriptClass build() { return std::move(cls_); }

 private:
  static GameObject* objectOf(GameObject* o) { return o; }
  static GameObject* objectOf(Component* c) { return &c->gameObject(); }
  ScriptClass cls_;
};

// Every script class the game knows, looked up by name from scene data. A class given by its
// name and the function that makes it is made when a scene first names it: a start pays for the
// first scene's classes only (on the web, the rest's code is not even compiled then).
class ScriptRegistry {
 public:
  using Maker = const ScriptClass& (*)();

  void add(ScriptClass cls) {
    std::string name = cls.name;
    entries_.push_back({std::move(name), nullptr, std::make_unique<ScriptClass>(std::move(cls))});
  }
  // `make` returns the same class each time, named `name`.
  void add(std::string name, Maker make) { entries_.push_back({std::move(name), make, nullptr}); }
  const ScriptClass* find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return made(e);
    return nullptr;
  }
  // Every class, each made.
  std::vector<const ScriptClass*> classes() const {
    std::vector<const ScriptClass*> all;
    for (const auto& e : entries_) all.push_back(made(e));
    return all;
  }

 private:
  struct Entry {
    std::string name;
    Maker make;
    std::unique_ptr<ScriptClass> owned;
  };
  static const ScriptClass* made(const Entry& e) { return e.owned ? e.owned.get() : &e.make(); }

  std::vector<Entry> entries_;
};

}  // namespace farm
