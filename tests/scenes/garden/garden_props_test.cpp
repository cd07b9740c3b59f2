/*
 * Checks what the seed bags and the watering can do on contact and while dragged, against the
 * garden that GardenTest builds anew for each test with nothing planted. A contact goes through
 * touch, which makes an object of the given name and hands it to one class's script; the script's
 * own object name and the other's name together decide the outcome, read back from the active
 * flags. Drags set the pointer first, then call onDrag and onEndDrag by hand. Kinds are counted
 * from 0 in the arrays but from 1 in object names.
 */
#include <gtest/gtest.h>

#include "garden_fixture.h"

namespace farm::testing {
namespace {

TEST_F(GardenTest, EachSeedBagPlantsItsKindAndClearsTheOtherKindsFlowers) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kGardenClasses[k].name);
    // With everything on, clearing becomes visible: for k = 1 the flowers of kinds 1 and 3 must
    // fall from 11 to 0 while kind 2 keeps its 11.
    setEverything(true);
    touch(*bags[k], k, "garden");
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(groups[j]->activeSelf(), j == k) << "flowercollider" << j + 1;
      EXPECT_EQ(kindObjects[j]->activeSelf(), j == k) << "beeg" << j + 1;
      EXPECT_EQ(flowersOn(j), j == k ? 11 : 0) << "flowers of kind " << j + 1;
    }
  }
}

TEST_F(GardenTest, PlantingTheSameKindAgainClearsAgainAndKeepsItsOwnBloom) {
  touch(*bags[1], 1, "garden");
  for (int n = 1; n <= 11; ++n) touch(*can, 1, "cal" + std::to_string(n));
  // Kind 1 is switched on by hand beside the watered kind 2, making 22 flowers; the second
  // planting must bring that down to the 11 of its own kind.
  for (GameObject* flower : flowers[0]) flower->setActive(true);  // left from before
  touch(*bags[1], 1, "garden");
  EXPECT_EQ(flowersOn(0), 0);
  EXPECT_EQ(flowersOn(1), 11);
  EXPECT_TRUE(groups[1]->activeSelf());
  EXPECT_FALSE(groups[0]->activeSelf());
}

TEST_F(GardenTest, TheCanWatersEachSpotOfEachKindThroughItsOwnClass) {
  for (int k = 0; k < 3; ++k)
    for (int n = 1; n <= 11; ++n) {
      // Without this reset the flowers of earlier spots would stay on and the count of one would
      // fail. For k = 2 and n = 4 the name is "coll4" and the flower is flowers[2][3].
      setEverything(false);
      touch(*can, k, kGardenClasses[k].prefix + std::to_string(n));
      EXPECT_TRUE(flowers[k][n - 1]->activeSelf()) << kGardenClasses[k].prefix << n;
      EXPECT_EQ(allFlowersOn(), 1) << kGardenClasses[k].prefix << n << ": one flower only";
      EXPECT_EQ(groups[k]->activeSelf(), false) << "watering plants nothing";
    }
}

TEST_F(GardenTest, SpotsOfAnotherPrefixOrOutsideOneToElevenWaterNothing) {
  const char* strangers[][3] = {
      {"cal5", "coll5", "col0"},   // BEEG1: the other prefixes; "coll5" is not "col" + 5
      {"col5", "coll5", "cal12"},  // BEEG2
      {"col5", "cal5", "coll"},    // BEEG3
  };
  // No reset is needed between names, because each must leave the count at 0; the first one that
  // waters anything fails at its own name.
  for (int k = 0; k < 3; ++k)
    for (const char* name : strangers[k]) {
      touch(*can, k, name);
      EXPECT_EQ(allFlowersOn(), 0) << kGardenClasses[k].name << " touching " << name;
    }
  for (int k = 0; k < 3; ++k) touch(*can, k, "Col1");
  // Reading the digits as a number would turn "col01" into spot 1, so this rules out matching by
  // parsed value.
  touch(*can, 0, "col01");
  EXPECT_EQ(allFlowersOn(), 0) << "names compare exactly";
}

TEST_F(GardenTest, OnlyTheCanWatersAndOnlyTheRightBagPlants) {
  // The spot's name is the right one for the bag's class, such as "cal3" for BEEG2, so only the
  // bag's own name can keep it from watering.
  for (int k = 0; k < 3; ++k) touch(*bags[k], k, kGardenClasses[k].prefix + std::string("3"));
  EXPECT_EQ(allFlowersOn(), 0) << "a seed bag over a spot";
  for (int k = 0; k < 3; ++k) touch(*can, k, "garden");
  for (GameObject* g : groups) EXPECT_FALSE(g->activeSelf()) << "the can over the bed";

  // A bag named "beeg1" that carries BEEG3.
  GameObject& stray = f.object("beeg1", &root);
  // BEEG3 plants only from an object named "beeg3". Had it planted here, groups 1 and 2 and their
  // flowers would have gone off, which is why everything is switched on first.
  Script& s = f.attach<Script>(stray, beeg3Class());
  wire(fields(s), 2);
  setEverything(true);
  s.onContact(f.object("garden", &root));
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(groups[j]->activeSelf());
    EXPECT_EQ(flowersOn(j), 11);
  }
}

TEST_F(GardenTest, DraggingShowsTheDraggedPictureOnTopAndLettingGoPutsEverythingBack) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kGardenClasses[k].name);
    GameObject& bag = *bags[k];
    const glm::vec3 start = bag.position();
    f.pointAt(12.0f, -7.0f);
    scriptOf(bag, k).onDrag();
    EXPECT_FLOAT_EQ(bag.position().x, 12.0f);
    EXPECT_FLOAT_EQ(bag.position().y, -7.0f);
    // items holds two entries for each prop in the order they were built, so bag k has its resting
    // picture at 2k and its dragged one at 2k + 1; the can, built fourth, has 6 and 7.
    EXPECT_FALSE(items[2 * k]->image()->enabled());
    EXPECT_TRUE(items[2 * k + 1]->activeSelf());
    EXPECT_EQ(root.children().back(), &bag);
    scriptOf(bag, k).onEndDrag();
    EXPECT_EQ(bag.position(), start);
    EXPECT_TRUE(items[2 * k]->image()->enabled());
    EXPECT_FALSE(items[2 * k + 1]->activeSelf());
  }
}

TEST_F(GardenTest, TheCansThreeClassesMoveItTogether) {
  const glm::vec3 start = can->position();
  f.pointAt(-5.0f, 4.0f);
  // All three scripts act on the same object, so each must set the position outright and record
  // the same start; a move added to the last one would carry the can too far.
  for (int k = 0; k < 3; ++k) scriptOf(*can, k).onDrag();
  EXPECT_FLOAT_EQ(can->position().x, -5.0f);
  EXPECT_FALSE(items[6]->image()->enabled());
  EXPECT_TRUE(items[7]->activeSelf());
  for (int k = 0; k < 3; ++k) scriptOf(*can, k).onEndDrag();
  EXPECT_EQ(can->position(), start);
  EXPECT_TRUE(items[6]->image()->enabled());
  EXPECT_FALSE(items[7]->activeSelf());
}

TEST_F(GardenTest, ABagThatStartsSwitchedOffRecordsItsStartWhenFirstStarted) {
  GameObject& late = f.object("beeg2", &root);
  late.setLocalPosition({1.0f, 2.0f, 0.0f});
  // This bag is made after the fixture has started its scripts, so its own start has not run yet.
  // The position recorded is the one at s.start(), (30, 40), and not the (1, 2) it had when the
  // class was attached.
  Script& s = f.attach<Script>(late, beeg2Class());
  fields(s).item1 = items[0]->image();
  fields(s).item2 = items[1];
  late.setLocalPosition({30.0f, 40.0f, 0.0f});  // moved before it was first switched on
  s.start();
  f.pointAt(0.0f, 0.0f);
  s.onDrag();
  s.onEndDrag();
  EXPECT_EQ(late.position(), glm::vec3(30.0f, 40.0f, 0.0f));
}

TEST(GardenClasses, OnlyBEEG2CarriesTheControlsAndPollsTheBackKey) {
  const char* controls[] = {"popup", "popup1", "sound", "musicOff", "volume", "layer"};
  for (const auto& g : kGardenClasses) {
    const ScriptClass& cls = g.cls();
    const bool isControls = std::string(g.name) == "BEEG2";
    EXPECT_TRUE(cls.handlesDrag) << g.name;
    for (const char* field : {"flowercollider1", "flower11", "beeg3", "item1", "item2", "flowers1", "flowers2"})
      EXPECT_NE(cls.field(field), nullptr) << g.name << "." << field;
    // One loop checks both directions: each control must be found on BEEG2 and must be absent on
    // BEEG1 and BEEG3.
    for (const char* field : controls) EXPECT_EQ(cls.field(field) != nullptr, isControls) << g.name << "." << field;
    for (const char* method : {"OnBtnSetting", "OnBackKeyPressed", "SceneGetTrue"})
      EXPECT_EQ(cls.method(method) != nullptr, isControls) << g.name << "." << method;
  }
}

TEST_F(GardenTest, EveryBEEG2PollsTheBackKeyOnAndroid) {
  GameObject& popup1 = f.object("popup1", &root);
  popup1.setActive(false);
  auto& onCan = dynamic_cast<BEEG2&>(scriptOf(*can, 1));
  // wire does not set popup1, so it is given here. The key stays down through both updates,
  // leaving the platform flag as the only difference between them.
  onCan.popup1 = &popup1;
  f.input.backKey = true;
  onCan.update();
  EXPECT_FALSE(popup1.activeSelf()) << "not on Android";
  f.input.android = true;
  onCan.update();
  EXPECT_TRUE(popup1.activeSelf());
}

}  // namespace
}  // namespace farm::testing
