#pragma once
// One check of an object's world position, to a thousandth of a world unit.
#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "platform/game_object.h"

namespace farm::testing {

inline void expectAt(const GameObject& o, glm::vec3 expected, const std::string& what) {
  const glm::vec3 p = o.position();
  EXPECT_NEAR(p.x, expected.x, 1e-3) << o.name() << " " << what;
  EXPECT_NEAR(p.y, expected.y, 1e-3) << o.name() << " " << what;
  EXPECT_NEAR(p.z, expected.z, 1e-3) << o.name() << " " << what;
}

}  // namespace farm::testing
