#include "scenes/boat/characters.h"


namespace farm {

// The scale is set after the new parent, so it is relative to `parent`.
void Characters::onDrag() {
  FollowPointer();
  gameObject().setParent(&*parent);
  gameObject().setLocalScale({0.6f, 0.6f, 0.6f});
  ClampToArea(-100, 100, -35, 30);
  required(gameObject().collider(), gameObject(), "box collider").setEnabled(false);
}

void Characters::onEndDrag() {
  gameObject().setLocalScale({0.8f, 0.8f, 0.8f});
  required(gameObject().collider(), gameObject(), "box collider").setEnabled(true);
}

const ScriptClass& charactersClass() {
  static const ScriptClass cls =
      ScriptClassBuilder<Characters>("Characters").draggable().field("parent", &Characters::parent).build();
  return cls;
}

}  // namespace farm
