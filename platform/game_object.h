#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/component_kinds.h"

namespace farm {

class Script;

// Euler degrees as a rotation, in the one order the game uses: z, then x, then y.
glm::mat4 eulerRotation(const glm::vec3& degrees);
// How far a world matrix turns the x axis about z, in radians: the flat turn physics and drawing use.
float turnAboutZ(const glm::mat4& world);

// An object of the loaded scene. Its name never changes; the scene owns it and
// everything that points at it is dropped with the scene.
class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }

  // Switched on or off by itself; active in the hierarchy when every ancestor is on too.
  bool activeSelf() const { return active_; }
  void setActive(bool on) { active_ = on; }
  bool activeInHierarchy() const;

  // Transform. Rotation is Euler degrees applied z, then x, then y.
  glm::vec3 position() const;  // world
  void setPosition(const glm::vec3& world);
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  const glm::vec3& localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(const glm::vec3& degrees) { localEuler_ = degrees; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 lossyScale() const;  // world scale, ignoring shear
  float worldRotationZ() const;  // degrees, for flat physics and drawing
  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;

  // Tree. Setting a parent keeps the world position, rotation and scale.
  GameObject* parent() const { return parent_; }
  void setParent(GameObject* newParent);
  void setAsLastSibling();
  int siblingIndex() const;
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_.at(index); }
  const std::vector<GameObject*>& children() const { return children_; }
  std::string path() const;                         // "root/yard/cow", for messages
  bool isWithin(const GameObject& ancestor) const;  // it is `ancestor` or lies under it

  // Components: null when the object has none of that kind.
  template <class T>
  T* get() const {
    return std::get<std::unique_ptr<T>>(components_).get();
  }
  Image* image() const { return get<Image>(); }
  BoxCollider* collider() const { return get<BoxCollider>(); }
  RigidBody2D* body() const { return get<RigidBody2D>(); }
  Animator* animator() const { return get<Animator>(); }
  Button* button() const { return get<Button>(); }
  AudioSource* audio() const { return get<AudioSource>(); }
  ParticleEmitter* particles() const { return get<ParticleEmitter>(); }

  // Scripts, in the order the scene data lists them.
  const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }
  template <class T>
  T* script() const {
    for (const auto& s : scripts_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Building, for the scene loader and test fixtures: a fresh component of kind T, replacing any.
  template <class T>
  T& add() {
    auto& slot = std::get<std::unique_ptr<T>>(components_);
    slot = std::make_unique<T>(*this);
    return *slot;
  }
  Image& addImage() { return add<Image>(); }
  BoxCollider& addCollider() { return add<BoxCollider>(); }
  RigidBody2D& addBody() { return add<RigidBody2D>(); }
  Animator& addAnimator() { return add<Animator>(); }
  Button& addButton() { return add<Button>(); }
  AudioSource& addAudio() { return add<AudioSource>(); }
  ParticleEmitter& addParticles() { return add<ParticleEmitter>(); }
  Script& addScript(std::unique_ptr<Script> script);
  template <class T>
  T& addScript() {
    return static_cast<T&>(addScript(std::make_unique<T>()));
  }
  void attachTo(GameObject* newParent);  // keeps local values, appends last
  // The scene's list of top-level objects, so a root has siblings to be last among.
  void joinTopLevel(std::vector<GameObject*>* topLevel) { topLevel_ = topLevel; }

 private:
  void detach();
  std::vector<GameObject*>* siblings() const { return parent_ ? &parent_->children_ : topLevel_; }

  std::string name_;
  bool active_ = true;
  glm::vec3 localPosition_{0.0f};
  glm::vec3 localEuler_{0.0f};
  glm::vec3 localScale_{1.0f};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<GameObject*>* topLevel_ = nullptr;
  ComponentKinds::Slots components_;
  std::vector<std::unique_ptr<Script>> scripts_;
};

// The component of kind T on an object; T = GameObject gives the object itself.
template <class T>
T* componentOf(GameObject& o) {
  if constexpr (std::is_same_v<T, GameObject>)
    return &o;
  else
    return o.get<T>();
}

}  // namespace farm
