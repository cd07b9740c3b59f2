#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/game_object.h"

namespace farm {

// Which collision layers touch: scene data names layers and the pairs that
// pass through each other, so props no rule pairs don't shove each other.
struct CollisionLayers {
  std::vector<std::string> names{"default"};
  std::vector<std::pair<int, int>> ignored;  // unordered pairs of layer indices
  bool collide(int a, int b) const {
    for (auto [x, y] : ignored)
      if ((x == a && y == b) || (x == b && y == a)) return false;
    return true;
  }
};

struct PhysicsSettings {
  glm::vec2 gravity{0.0f, -98.1f};  // world units per second squared
  CollisionLayers layers;
};

// The main camera: orthographic, centred on `centre`, showing at least
// `viewSize` world units, `distance` behind the plane of the scene.
struct CameraSettings {
  glm::vec2 centre{0.0f, 0.0f};
  glm::vec2 viewSize{200.0f, 112.5f};
  float distance = 100.0f;
  float z() const { return -distance; }

  // The world area a target of `pixels` shows: the view widened on one axis to its aspect.
  glm::vec2 visibleSize(glm::vec2 pixels) const {
    const float aspect = pixels.x / std::max(pixels.y, 1.0f);
    if (aspect > viewSize.x / viewSize.y) return {viewSize.y * aspect, viewSize.y};
    return {viewSize.x, viewSize.x / aspect};
  }
  // A world point in the pixels of that target, origin bottom left.
  glm::vec2 toPixels(glm::vec2 world, glm::vec2 pixels) const {
    return ((world - centre) / visibleSize(pixels) + 0.5f) * pixels;
  }
  // The world point at pixel `screen` of that target.
  glm::vec2 toWorld(glm::vec2 screen, glm::vec2 pixels) const {
    return centre + (screen / pixels - 0.5f) * visibleSize(pixels);
  }
};

// A loaded scene: owns every object. Nothing outside it may keep an object
// pointer beyond the scene's life.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Creates an object as the last child of `parent` (or as the last root).
  GameObject& create(std::string name, GameObject* parent = nullptr);

  // Objects in creation (scene data) order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Objects without a parent, in sibling order: creation order unless one was made last.
  const std::vector<GameObject*>& roots() const { return *topLevel_; }

  // "name" if unique, or "a/b/name" as a path from a root; null if none (or ambiguous).
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> findAll(std::string_view name) const;  // creation order

  // Depth first, siblings in order: the drawing order, last on top.
  void forEachInHierarchy(const std::function<void(GameObject&)>& visit) const;

  CameraSettings camera;
  PhysicsSettings physics;
  std::string music;               // informational; the music is the audio source of a scene object
  std::vector<std::string> notes;  // what the data lacks but the scene plays without, one line each

 private:
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // On the heap, so the objects' pointer to it survives the scene being moved.
  std::unique_ptr<std::vector<GameObject*>> topLevel_ = std::make_unique<std::vector<GameObject*>>();
};

}  // namespace farm
