/*
 * Keeps a scene's objects in one flat owning list, which the lookups scan in creation order, while
 * the hierarchy walk descends from the separate list of roots.
 */
#include "engine/core/scene.h"

namespace farm {

GameObject& Scene::create(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(std::move(name)));
  // Stays valid as objects_ grows, since the vector relocates only the owning pointers.
  GameObject& object = *objects_.back();
  object.joinTopLevel(topLevel_.get());
  object.attachTo(parent);
  return object;
}

std::vector<GameObject*> Scene::findAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->name() == name) out.push_back(o.get());
  return out;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
  // Without a slash, objects at any depth count: two named "egg" give null, and only a full path
  // from a root can tell them apart.
  if (nameOrPath.find('/') == std::string_view::npos) {
    auto all = findAll(nameOrPath);
    return all.size() == 1 ? all.front() : nullptr;
  }
  GameObject* match = nullptr;
  for (const auto& o : objects_)
    if (o->path() == nameOrPath) {
      if (match) return nullptr;  // two objects on the same path: ambiguous
      match = o.get();
    }
  return match;
}

void Scene::forEachInHierarchy(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    for (GameObject* c : o.children()) walk(*c);
  };
  // This iterates the live root list, so `visit` must not add or remove roots.
  for (GameObject* root : roots()) walk(*root);
}

}  // namespace farm
