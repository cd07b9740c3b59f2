#pragma once
// What a finger does to an object, read from its components and scripts.

namespace farm {

class GameObject;

// A script of the object takes drags.
bool takesDrags(const GameObject& object);
// The scene data answers a tap on the object: a wiggle, a sound.
bool answersTap(const GameObject& object);
// Something a finger acts on: a button, a prop that drags, or a tap answer, from `hit` upward.
bool actsOnTouch(const GameObject* hit);

}  // namespace farm
