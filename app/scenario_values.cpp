/*
 * Compares and prints the numbers of scenario checks. Angles are compared modulo a full turn, and
 * rotations first axis by axis, then as matrices, since different Euler triples can turn an object
 * alike. Printing rounds to three decimals and drops trailing zeros.
 */
#include "app/scenario_values.h"

#include <cmath>
#include <cstdio>

#include <glm/trigonometric.hpp>

#include "platform/game_object.h"

namespace farm {

bool nearlyEqual(float expected, float actual) { return std::fabs(expected - actual) <= kScenarioTolerance; }

bool sameAngle(float expected, float actual) {
  // fmod keeps the sign, so d may still be the long way round: 359.995 against 0 gives 359.995,
  // which the next line turns into -0.005, a match.
  double d = std::fmod(double(expected) - double(actual), 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d) <= kScenarioTolerance;
}

bool sameRotation(const glm::vec3& expected, const glm::vec3& actual) {
  if (sameAngle(expected.x, actual.x) && sameAngle(expected.y, actual.y) && sameAngle(expected.z, actual.z))
    return true;
  const glm::mat4 a = eulerRotation(expected), b = eulerRotation(actual);
  // Axes that differ by the angle tolerance move a unit vector about that far.
  const float allowed = glm::radians(kScenarioTolerance) * 2.0f;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      if (std::fabs(a[c][r] - b[c][r]) > allowed) return false;
  return true;
}

std::string formatNumber(float value) {
  if (std::fabs(value) < 0.0005f) value = 0.0f;  // no "-0"
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", double(value));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The point ends the loop above, so 100.000 shrinks to 100 and not to 1.
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string formatVector(const glm::vec3& v, int components) {
  std::string out = "(";
  for (int i = 0; i < components; ++i) {
    if (i > 0) out += ", ";
    out += formatNumber(v[i]);
  }
  out += ')';
  return out;
}

}  // namespace farm
