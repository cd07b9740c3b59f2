#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace farm {

// Thrown when a handler uses a scene-bound field that the scene data left
// empty. The engine catches it around every handler, logs one line naming the
// script, its object and the field, and the game goes on.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& field) : std::runtime_error(field), field_(field) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

// A component (or script) a rule needs on an object whose field only promises the
// object: a missing one ends the handler like an empty reference instead of crashing.
template <class T, class Owner>
T& required(T* part, const Owner& owner, const char* what) {
  if (!part) throw MissingReference(std::string(what) + " of '" + owner.name() + "'");
  return *part;
}

// A scene-bound reference to an object or a component: set from scene data,
// never by a script.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target) {}  // NOLINT: fixtures assign plain pointers
  Ref& operator=(T* target) {
    target_ = target;
    return *this;
  }

  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!target_) throw MissingReference(name_);
    return *target_;
  }
  T* pointer() const { return target_; }
  explicit operator bool() const { return target_ != nullptr; }

  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

 private:
  T* target_ = nullptr;
  std::string name_;
};

// An ordered array of scene-bound references, indexed from 0.
template <class T>
class RefArray {
 public:
  RefArray() = default;
  RefArray(std::vector<T*> items) : items_(std::move(items)) {}  // NOLINT
  RefArray& operator=(std::vector<T*> items) {
    items_ = std::move(items);
    return *this;
  }

  T& operator[](std::size_t index) const {
    if (index >= items_.size() || !items_[index]) throw MissingReference(name_ + "[" + std::to_string(index) + "]");
    return *items_[index];
  }
  std::size_t size() const { return items_.size(); }
  const std::vector<T*>& items() const { return items_; }

  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

 private:
  std::vector<T*> items_;
  std::string name_;
};

}  // namespace farm
