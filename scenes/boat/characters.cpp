#include "scenes/boat/characters.h"

#include <string>

namespace farm {

namespace {

BoxCollider& colliderOf(GameObject& object) {
  if (!object.collider()) throw MissingReference("box collider of '" + object.name() + "'");
  return *object.collider();
}

}  // namespace

// The scale is set after the new parent, so it is relative to `parent`.
void Characters::onDrag() {
  FollowPointer();
  gameObject().setParent(&*parent);
  gameObject().setLocalScale({0.6f, 0.6f, 0.6f});
  ClampToArea(-100, 100, -35, 30);
  colliderOf(gameObject()).setEnabled(false);
}

void Characters::onEndDrag() {
  gameObject().setLocalScale({0.8f, 0.8f, 0.8f});
  colliderOf(gameObject()).setEnabled(true);
}

const ScriptClass& charactersClass() {
  static const ScriptClass cls =
      ScriptClassBuilder<Characters>("Characters").draggable().field("parent", &Characters::parent).build();
  return cls;
}

}  // namespace farm
