/*
 * Runs the fan and the grass of a yard through delayed calls made by name. Feeding is a chain in
 * which each step starts the next: feedGrass, GrassGetTrue, GrassGet1True, GrassGet2True. What one
 * step hides or holds, a later one has to restore.
 */
#include "scenes/yard/yard.h"

namespace farm {

namespace {
constexpr std::size_t kDragHolder = 8;
}  // namespace

void Yard::OnBtnSetting() {
  runControls();
  if (ui().pressedControlName() != "fan") return;
  fan1->setActive(false);
  // Pressed at 0 s and again at 1.5 s, the fan stops at 2 s; the stop at 3.5 s finds it already at
  // rest.
  fan2->setActive(true);
  invoke("Fan1GTetFalse", 2.0f);
}

void Yard::Fan1GTetFalse() {
  fan1->setActive(true);
  fan2->setActive(false);
}

void Yard::GrassGetTrue() {
  grass->setActive(false);
  invoke("GrassGet1True", 2.0f);
}

// The grass comes back but stays held for a second more: its script is off.
void Yard::GrassGet1True() {
  grass->setActive(true);
  required(grass->animator(), *grass, "animator").setEnabled(false);
  ReturnToStart();
  ownClassScript().setEnabled(false);
  invoke("GrassGet2True", 1.0f);
}

void Yard::GrassGet2True() {
  GameObject& self = gameObject();
  required(self.image(), self, "image").setEnabled(true);
  ownClassScript().setEnabled(true);
}

void Yard::dragGrass() {
  GameObject& self = gameObject();
  self.setParent(&item[kDragHolder]);
  required(self.collider(), self, "box collider").setEnabled(false);
  ClampToArea(grassArea_);
}

// Contact becomes possible again only here, so the grass is fed or handed over where it is let go.
void Yard::releaseGrass() {
  GameObject& self = gameObject();
  required(self.collider(), self, "box collider").setEnabled(true);
}

void Yard::feedGrass(ParticleEmitter* eating) {
  GameObject& self = gameObject();
  required(grass->animator(), *grass, "animator").setEnabled(true);
  required(self.image(), self, "image").setEnabled(false);
  if (eating) eating->play();
  invoke("GrassGetTrue", 3.0f);
}

void Yard::handGrassTo(std::size_t holder) { gameObject().setParent(&item[holder]); }

Script& Yard::ownClassScript() {
  // Classes are compared by address, so this relies on one ScriptClass object per class.
  for (const auto& s : gameObject().scripts())
    if (&s->scriptClass() == &scriptClass()) return *s;
  return *this;  // not reached: a script is always on its own object's list
}

}  // namespace farm
