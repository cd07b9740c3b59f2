#pragma once
#include <memory>
#include <vector>

#include "engine/core/scene.h"

namespace farm {

// Box2D behind the scene's colliders and bodies. Scripts and the pointer own
// positions: before each step they are pushed into the bodies (which keep no
// velocity from such a move); after it, positions that physics changed
// (falling props) are written back.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One contact handler call: the scripts of `self` get onContact(*other).
  // `other` is the object carrying the other party's rigid body, or its
  // collider when it has none.
  struct Delivery {
    GameObject* self = nullptr;
    GameObject* other = nullptr;
    const BoxCollider* selfCollider = nullptr;
    const BoxCollider* otherCollider = nullptr;
    bool sameContact = false;  // another call for the contact of the delivery before it
    // False once a handler earlier in the same step switched either collider off:
    // Box2D would have ended that contact before anyone heard of it. Decided at a
    // contact's first call, so both parties hear of it or neither does.
    bool stillTouching() const;
  };

  // One fixed step; returns the contact calls for contacts that began, in the
  // order they began. The pointers are the scene's: use them before the scene
  // changes, never keep them.
  std::vector<Delivery> step(float dt);

  // The object a contact reports for this collider.
  static GameObject& reportedObject(BoxCollider& collider);

  int bodyCount() const;
  // Whether the last step left every dynamic body where it was, slower than Box2D would let
  // sleep, and no kinematic body moves: then the next step changes nothing either. Bodies never
  // sleep here (see the build), so this is how a resting world is told.
  bool settled() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace farm
