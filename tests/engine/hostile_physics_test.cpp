// Piles that no scene file may start with (the loader refuses them) but that scripts
// can still make, switching bodies on over one another: each step's solving and
// reporting stays bounded, and the pile comes apart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"

namespace farm {
namespace {

constexpr float kStep = 1.0f / 60.0f;

std::vector<GameObject*> pileOnOneSpot(Scene& scene, int count) {
  std::vector<GameObject*> pile;
  for (int i = 0; i < count; ++i) {
    GameObject& o = scene.create("prop" + std::to_string(i));
    o.addCollider().size = {10.0f, 10.0f};
    o.addBody().setGravityScale(0.0f);
    pile.push_back(&o);
  }
  return pile;
}

TEST(HostilePhysics, APileSwitchedOnAtOnceReportsABoundedNumberOfContactsAStep) {
  Scene scene("Pile");
  const std::vector<GameObject*> pile = pileOnOneSpot(scene, 400);  // 79,800 pairs in touch
  for (GameObject* o : pile) o->setActive(false);
  PhysicsWorld physics(scene);
  physics.step(kStep);
  for (GameObject* o : pile) o->setActive(true);
  std::size_t most = 0;
  for (int i = 0; i < 30; ++i) most = std::max(most, physics.step(kStep).size());
  EXPECT_EQ(most, 2048u) << "two calls, one for each party, of at most 1024 contacts begun";
}

TEST(HostilePhysics, APileStillComesApartUnderTheBound) {
  Scene scene("Pile");
  const std::vector<GameObject*> pile = pileOnOneSpot(scene, 300);
  PhysicsWorld physics(scene);
  for (int i = 0; i < 120; ++i) physics.step(kStep);
  float reach = 0.0f;
  for (const GameObject* o : pile) reach = std::max(reach, glm::length(glm::vec2(o->position())));
  EXPECT_GT(reach, 20.0f) << "bodies that start in one another are pushed apart";
}

}  // namespace
}  // namespace farm
