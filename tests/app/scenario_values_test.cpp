/*
 * Checks how scenario numbers are compared and printed. Plain numbers may differ by about a
 * hundredth, angles are compared after whole turns are taken out, and Euler triples by the
 * rotation they produce, not number by number.
 */
#include <gtest/gtest.h>

#include "app/scenario_values.h"

namespace farm {
namespace {

TEST(ScenarioValues, AnglesCompareAsRotations) {
  struct Case {
    float expected, actual;
    bool same;
  };
  // The tolerance also works across the wrap: 359.995 and 0.004 are 0.009 apart and match, while
  // 10 and 10.02 do not.
  const Case cases[] = {
      {-77.772f, 282.228f, true}, {282.228f, -77.772f, true}, {0.0f, 360.0f, true},   {0.0f, -360.0f, true},
      {180.0f, -180.0f, true},    {720.005f, 0.0f, true},     {10.0f, 10.02f, false}, {359.995f, 0.004f, true},
      {0.0f, 180.0f, false},      {-77.772f, 77.772f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(sameAngle(c.expected, c.actual), c.same) << c.expected << " vs " << c.actual;
}

TEST(ScenarioValues, EulerTriplesCompareAsTheTurnTheyMake) {
  struct Case {
    glm::vec3 expected, actual;
    bool same;
  };
  // In the first two rows all three numbers differ by 180, so comparing them one by one would
  // refuse equal turns.
  const Case cases[] = {
      {{180, 180, 180}, {0, 0, 0}, true},  // three half turns undo each other
      {{0, 180, 0}, {180, 0, 180}, true},  // a mirror about y, written two ways
      {{0, 0, -77.772f}, {0, 0, 282.228f}, true},
      {{0, 0, 30}, {0, 0, 30.005f}, true},
      {{0, 0, 30}, {0, 0, 30.05f}, false},
      {{0, 180, 0}, {0, 0, 0}, false},
      {{90, 0, 0}, {0, 90, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sameRotation(c.expected, c.actual), c.same)
        << formatVector(c.expected) << " vs " << formatVector(c.actual);
}

TEST(ScenarioValues, NumbersMatchWithinAHundredth) {
  EXPECT_TRUE(nearlyEqual(-64.583f, -64.5833f));
  EXPECT_TRUE(nearlyEqual(1.0f, 1.0099f));
  EXPECT_FALSE(nearlyEqual(1.0f, 1.011f));
}

// Three decimals at most, with no trailing zeros; -0.0001 rounds to zero and must lose its sign
// too.
TEST(ScenarioValues, NumbersPrintShort) {
  EXPECT_EQ(formatNumber(12.5f), "12.5");
  EXPECT_EQ(formatNumber(-3.0f), "-3");
  EXPECT_EQ(formatNumber(-0.0001f), "0");
  EXPECT_EQ(formatNumber(-77.772f), "-77.772");
  EXPECT_EQ(formatVector({1.0f, 0.5f, 0.0f}), "(1, 0.5, 0)");
}

}  // namespace
}  // namespace farm
