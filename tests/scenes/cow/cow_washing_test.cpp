// Soap and rinse steps of the three washing groups.
#include <gtest/gtest.h>

#include "cow_yard_fixture.h"

namespace farm::testing {
namespace {

using Lather = std::array<int, 5>;
constexpr Lather lather(int a) { return {a, a, a, a, a}; }

struct Group {
  int number;
  const char* contact;
};
constexpr Group kGroups[] = {{1, "bubbles1"}, {2, "bubbles2"}, {3, "bubbles3"}};

class CowWashing : public CowYardTest, public ::testing::WithParamInterface<Group> {
 protected:
  int n() const { return GetParam().number; }
  // pipes counts from 0 and groups from 1: group 2 uses pipes[1], the object named pipe2.
  BoxCollider& collider() { return *pipes[n() - 1]->collider(); }
  // Checks both other groups, so a step that wrote into a neighbour's five lather images or its
  // dirt would show.
  void otherGroupsUntouched(int lat, int dirt) {
    for (int g = 1; g <= 3; ++g) {
      if (g == n()) continue;
      EXPECT_EQ(latherOf(g), lather(lat)) << "group " << g;
      EXPECT_EQ(dirtOf(g), dirt) << "group " << g;
    }
  }
};

TEST_P(CowWashing, FiveSoapStepsBuildTheLatherTheSixthResetsTheSeventhStartsAgain) {
  // The lather grows by 50 a step, but the fifth goes to 255 instead of 250. The sixth puts the
  // counter back to 0 with the alpha still at 255; the seventh counts as step 1 again and drops it
  // to 50.
  const int expected[] = {50, 100, 150, 200, 255, 255, 50};
  const int counts[] = {1, 2, 3, 4, 5, 0, 1};
  for (int step = 0; step < 7; ++step) {
    // Switched off before each step, so every one of the seven, the resetting sixth included, must
    // enable it itself.
    collider().setEnabled(false);
    touch(*soap, GetParam().contact);
    EXPECT_EQ(latherOf(n()), lather(expected[step])) << "soap step " << step + 1;
    EXPECT_TRUE(collider().enabled()) << "soap step " << step + 1 << " enables the collider of pipe" << n();
    EXPECT_EQ(script(*soap).counter(n()), counts[step]) << "soap step " << step + 1;
    EXPECT_EQ(dirtOf(n()), 255) << "the soap leaves the dirt alone";
  }
  otherGroupsUntouched(0, 255);
}

TEST_P(CowWashing, RinseWithoutSoapFadesLatherAndDirtThenWraps) {
  // The lather starts at 0 here, yet the first rinse sets it to 255: a step writes a fixed alpha
  // for its number and does not subtract from what is there. The fifth goes from 100 straight to
  // 0.
  const int expected[] = {255, 200, 150, 100, 0, 0, 255};
  const int counts[] = {1, 2, 3, 4, 5, 0, 1};
  for (int step = 0; step < 7; ++step) {
    touch(*hose, GetParam().contact);
    EXPECT_EQ(latherOf(n()), lather(expected[step])) << "rinse step " << step + 1;
    EXPECT_EQ(dirtOf(n()), expected[step]) << "rinse step " << step + 1;
    EXPECT_EQ(script(*hose).counter(n()), counts[step]) << "rinse step " << step + 1;
  }
  EXPECT_FALSE(collider().enabled()) << "rinsing does not switch the collider";
  otherGroupsUntouched(0, 255);
}

TEST_P(CowWashing, SoapAndHoseKeepTheirOwnCounters) {
  // With one shared counter the hose would take its fourth step, alpha 100, and the soap then its
  // fifth, alpha 255, instead of the 255 and 200 expected below.
  for (int k = 0; k < 3; ++k) touch(*soap, GetParam().contact);
  touch(*hose, GetParam().contact);
  EXPECT_EQ(latherOf(n()), lather(255)) << "the hose's first step, not the soap's fourth";
  EXPECT_EQ(script(*soap).counter(n()), 3);
  EXPECT_EQ(script(*hose).counter(n()), 1);
  touch(*soap, GetParam().contact);
  EXPECT_EQ(latherOf(n()), lather(200)) << "the soap's fourth step";
  EXPECT_EQ(script(*hose).counter(n()), 1);
  for (GameObject* o : {cow, grass, bucket, controls}) EXPECT_EQ(script(*o).counter(n()), 0) << o->name();
}

TEST_P(CowWashing, OnlyTheSoapAndTheHoseWash) {
  for (GameObject* o : {cow, cow1, cow2, grass, bucket, controls}) touch(*o, GetParam().contact);
  EXPECT_EQ(latherOf(n()), lather(0));
  EXPECT_EQ(dirtOf(n()), 255);
}

INSTANTIATE_TEST_SUITE_P(Groups, CowWashing, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string("group") + std::to_string(info.param.number); });

TEST_F(CowYardTest, RinseSetsTheDirtAfterTheLather) {
  // The missing reference makes the step throw midway, so what has been written by then reveals
  // the order.
  script(*hose).dirt2 = nullptr;
  EXPECT_THROW(touch(*hose, "bubbles2"), MissingReference);
  EXPECT_EQ(latherOf(2), lather(255)) << "the lather was set before the dirt was reached";
}

TEST_F(CowYardTest, WashingNamesAreExactAndCaseSensitive) {
  for (const char* name : {"Bubbles1", "bubbles 1", "bubbles", "bubbles4", "bubbles1 "}) {
    touch(*soap, name);
    touch(*hose, name);
  }
  for (int g = 1; g <= 3; ++g) {
    EXPECT_EQ(latherOf(g), lather(0));
    // Unchanged images alone would not rule out a counted step, so both counters must be 0 as
    // well.
    EXPECT_EQ(script(*soap).counter(g), 0);
    EXPECT_EQ(script(*hose).counter(g), 0);
  }
}

}  // namespace
}  // namespace farm::testing
