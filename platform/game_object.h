#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/box_collider.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/particle_emitter.h"
#include "platform/rigid_body_2d.h"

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
  glm::vec3 lossyScale() const;   // world scale, ignoring shear
  float worldRotationZ() const;   // degrees, for flat physics and drawing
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
  std::string path() const;  // "root/yard/cow", for messages
  bool isWithin(const GameObject& ancestor) const;  // it is `ancestor` or lies under it

  // Components: null when the object has none of that kind.
  Image* image() const { return image_.get(); }
  BoxCollider* collider() const { return collider_.get(); }
  RigidBody2D* body() const { return body_.get(); }
  Animator* animator() const { return animator_.get(); }
  Button* button() const { return button_.get(); }
  AudioSource* audio() const { return audio_.get(); }
  ParticleEmitter* particles() const { return particles_.get(); }

  // Scripts, in the order the scene data lists them.
  const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }
  template <class T>
  T* script() const {
    for (const auto& s : scripts_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Building, for the scene loader and test fixtures.
  Image& addImage();
  BoxCollider& addCollider();
  RigidBody2D& addBody();
  Animator& addAnimator();
  Button& addButton();
  AudioSource& addAudio();
  ParticleEmitter& addParticles();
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
  std::unique_ptr<Image> image_;
  std::unique_ptr<BoxCollider> collider_;
  std::unique_ptr<RigidBody2D> body_;
  std::unique_ptr<Animator> animator_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<AudioSource> audio_;
  std::unique_ptr<ParticleEmitter> particles_;
  std::vector<std::unique_ptr<Script>> scripts_;
};

// The component of kind T on an object; T = GameObject gives the object itself.
template <class T> T* componentOf(GameObject& o);
template <> inline GameObject* componentOf<GameObject>(GameObject& o) { return &o; }
template <> inline Image* componentOf<Image>(GameObject& o) { return o.image(); }
template <> inline BoxCollider* componentOf<BoxCollider>(GameObject& o) { return o.collider(); }
template <> inline RigidBody2D* componentOf<RigidBody2D>(GameObject& o) { return o.body(); }
template <> inline Animator* componentOf<Animator>(GameObject& o) { return o.animator(); }
template <> inline Button* componentOf<Button>(GameObject& o) { return o.button(); }
template <> inline AudioSource* componentOf<AudioSource>(GameObject& o) { return o.audio(); }
template <> inline ParticleEmitter* componentOf<ParticleEmitter>(GameObject& o) { return o.particles(); }

}  // namespace farm
