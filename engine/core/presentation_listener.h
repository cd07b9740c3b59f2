#pragma once

namespace farm {

class GameObject;
class Scene;

// What the window's drawing and sound hear from the game as it happens, so neither has to
// find it out by comparing what it saw last: a new scene is the game's (the old one is gone),
// and a press landed on a button that takes it.
class PresentationListener {
 public:
  virtual ~PresentationListener() = default;
  virtual void sceneShown(const Scene&) {}
  virtual void buttonPressed(const GameObject&) {}
};

}  // namespace farm
