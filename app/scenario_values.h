#pragma once
#include <string>

#include <glm/vec3.hpp>

namespace farm {

// Scenario numbers are written with a few decimals, so they match within this.
inline constexpr float kScenarioTolerance = 0.01f;

bool nearlyEqual(float expected, float actual);
// Angles in degrees match as rotations: -77.772 and 282.228 are the same turn.
bool sameAngle(float expected, float actual);
// Euler triples match when they turn things the same way (in the game's order):
// (180, 180, 180) is no turn at all, like (0, 0, 0).
bool sameRotation(const glm::vec3& expected, const glm::vec3& actual);

std::string formatNumber(float value);                             // "12.5", "-3", "0.333"
std::string formatVector(const glm::vec3& v, int components = 3);  // "(1, 2.5, 0)"; 2: "(1, 2.5)"

}  // namespace farm
