#pragma once
#include <string_view>

namespace farm {

class GameObject;

// How a kind of component is named: `key` in scene data and scenario lines ("collider"),
// `noun` in fault lines ("box collider").
struct ComponentKind {
  std::string_view key;
  std::string_view noun;
};

// Every component knows the object it sits on, so a field holding a component
// can also stand for its object.
class Component {
 public:
  explicit Component(GameObject& owner) : owner_(&owner) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }

 private:
  GameObject* owner_;
};

// A component that keeps its scene settings S as its state, set as a whole when it is built.
template <class S>
class SettingsComponent : public Component, protected S {
 public:
  using Settings = S;
  using Component::Component;
  void setUp(const Settings& s) { static_cast<Settings&>(*this) = s; }
};

// One a script switches on and off; S says how it starts.
template <class S>
class SwitchedComponent : public SettingsComponent<S> {
 public:
  using SettingsComponent<S>::SettingsComponent;
  bool enabled() const { return S::enabled; }
  void setEnabled(bool on) { S::enabled = on; }
};

}  // namespace farm
