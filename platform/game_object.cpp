#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/script.h"

namespace farm {

// Applying z, then x, then y: R = Ry * Rx * Rz.
glm::mat4 eulerRotation(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::eulerAngleYXZ(r.y, r.x, r.z);
}

float turnAboutZ(const glm::mat4& world) { return std::atan2(world[0][1], world[0][0]); }

namespace {

// A parent squashed to zero scale has no inverse: a world pose under it cannot be kept.
bool invertible(const glm::mat4& m) {
  const float det = glm::determinant(m);
  return std::isfinite(det) && det != 0.0f;
}

glm::vec3 eulerDegrees(const glm::mat4& rotation) {
  float y = 0.0f, x = 0.0f, z = 0.0f;
  glm::extractEulerAngleYXZ(rotation, y, x, z);
  return glm::degrees(glm::vec3{x, y, z});
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

glm::mat4 GameObject::localMatrix() const {
  return glm::translate(glm::mat4(1.0f), localPosition_) * eulerRotation(localEuler_) *
         glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 GameObject::localToWorld() const {
  const glm::mat4 local = localMatrix();
  return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 GameObject::position() const { return glm::vec3(localToWorld()[3]); }

void GameObject::setPosition(const glm::vec3& world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  const glm::mat4 parentWorld = parent_->localToWorld();
  if (invertible(parentWorld)) localPosition_ = glm::vec3(glm::inverse(parentWorld) * glm::vec4(world, 1.0f));
}

glm::vec3 GameObject::lossyScale() const {
  const glm::mat4 m = localToWorld();
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

float GameObject::worldRotationZ() const { return glm::degrees(turnAboutZ(localToWorld())); }

void GameObject::setParent(GameObject* newParent) {
  // The parent it already has: nothing moves, and above all not its place among its siblings,
  // which a drag sets on every move.
  if (newParent == parent_) return;
  if (newParent && newParent->isWithin(*this)) return;  // the tree would become a loop
  // Keep the world pose: the new local matrix is the old world matrix seen from the new parent.
  const glm::mat4 world = localToWorld();
  const glm::mat4 parentWorld = newParent ? newParent->localToWorld() : glm::mat4(1.0f);
  if (!invertible(parentWorld)) {
    attachTo(newParent);  // nothing to keep under a parent of no size: the local values stay
    return;
  }
  const glm::mat4 local = glm::inverse(parentWorld) * world;
  glm::vec3 scale, translation, skew;
  glm::quat rotation;
  glm::vec4 perspective;
  if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
    localPosition_ = translation;
    localScale_ = scale;
    localEuler_ = eulerDegrees(glm::mat4_cast(rotation));
  }
  attachTo(newParent);
}

void GameObject::attachTo(GameObject* newParent) {
  detach();
  parent_ = newParent;
  if (auto* list = siblings()) list->push_back(this);
}

void GameObject::detach() {
  if (auto* list = siblings()) list->erase(std::remove(list->begin(), list->end(), this), list->end());
  parent_ = nullptr;
}

void GameObject::setAsLastSibling() {
  auto* list = siblings();
  if (!list) return;
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  list->push_back(this);
}

int GameObject::siblingIndex() const {
  const auto* list = siblings();
  if (!list) return 0;
  return static_cast<int>(std::find(list->begin(), list->end(), this) - list->begin());
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool GameObject::isWithin(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Script& GameObject::addScript(std::unique_ptr<Script> script) {
  scripts_.push_back(std::move(script));
  return *scripts_.back();
}

}  // namespace farm
