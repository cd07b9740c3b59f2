#pragma once
// What a finger does to an object, read from its components and scripts.

#include "platform/game_object.h"

namespace farm {

// The first of `from` and its parents that `is`, or null: the object a touch on a part acts on.
template <typename Object, typename Is>
Object* nearestUpward(Object* from, Is is) {
  for (Object* o = from; o; o = o->parent())
    if (is(*o)) return o;
  return nullptr;
}

// A script of the object takes drags.
bool takesDrags(const GameObject& object);
// The scene data answers a tap on the object: a wiggle, a sound.
bool answersTap(const GameObject& object);
// Something a finger acts on: a button, a prop that drags, or a tap answer, from `hit` upward.
bool actsOnTouch(const GameObject* hit);

}  // namespace farm
