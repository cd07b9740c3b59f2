#include "engine/physics/physics_world.h"

// Placeholder until the Box2D world lands: no bodies, no contacts.
namespace farm {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
std::vector<PhysicsWorld::Delivery> PhysicsWorld::step(float) { return {}; }
GameObject& PhysicsWorld::reportedObject(BoxCollider& collider) {
  for (GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (o->body()) return *o;
  return collider.gameObject();
}
int PhysicsWorld::bodyCount() const { return 0; }

}  // namespace farm
