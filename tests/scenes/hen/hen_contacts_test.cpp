// The hen house's contact rows: hens onto the nests and the line, eggs onto
// the floor and to the characters.
#include <gtest/gtest.h>

#include "hen_house_fixture.h"
#include "support/expect_at.h"

namespace farm::testing {
namespace {

// Switches as a list, with the given objects expected on and every other flag as before.
std::vector<bool> withOn(const HenHouseTest& t, std::vector<bool> before, std::initializer_list<const GameObject*> on,
                         std::initializer_list<const GameObject*> offNow) {
  // The flags in before are matched to objects by index alone, so these groups must come in the
  // same order as in the list that switches() returns. An object outside the six groups matches
  // nothing and is silently ignored.
  std::vector<const GameObject*> order;
  for (const auto* group : {&t.nestHens, &t.nestEggs, &t.lineHens, &t.brownHens, &t.whiteHens, &t.looseEggs})
    order.insert(order.end(), group->begin(), group->end());
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (const GameObject* o : on)
      if (order[i] == o) before[i] = true;
    // Off is applied after on, so an object named in both lists ends up off.
    for (const GameObject* o : offNow)
      if (order[i] == o) before[i] = false;
  }
  return before;
}

TEST_F(HenHouseTest, AHen1OnEachNestShowsThatNestsHenAndEggAndGoesHome) {
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE("nest" + std::to_string(n));
    // Nest 1 gets brownHens[8] and nest 9 gets brownHens[0], so a handler that chose the nest's
    // hen and egg by the visiting hen's place would fail.
    GameObject& hen = *brownHens[static_cast<std::size_t>(9 - n)];  // hens and nests paired across
    const glm::vec3 home = hen.position();
    hen.setPosition({12.0f, 8.0f, 0.0f});
    // Taken after the move and before the contact, so that the comparison covers every switch the
    // contact changes, including any it should have left alone.
    const std::vector<bool> before = switches();
    touch(hen, "nest" + std::to_string(n));
    EXPECT_EQ(switches(), withOn(*this, before, {nestHens[n - 1], nestEggs[n - 1]}, {&hen}));
    expectAt(hen, home, "back at its start");
  }
  EXPECT_TRUE(f.calls.pending.empty());
}

struct LineCase {
  const char* hen;
  // An index into lineHens, counted from 0.
  int element;
};
// HenHouseTest already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HenLine : public HenHouseTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HenLine, AHenOnTheLineShowsItsElementOfHenAndGoesHome) {
  GameObject* hen = nullptr;
  for (GameObject* o : whiteHens)
    if (o->name() == GetParam().hen) hen = o;
  // A fatal check, since the lines below dereference the hen; a name missing from whiteHens stops
  // the case here.
  ASSERT_NE(hen, nullptr);
  const glm::vec3 home = hen->position();
  hen->setPosition({0.0f, -10.0f, 0.0f});
  const std::vector<bool> before = switches();
  touch(*hen, "line1");
  EXPECT_EQ(switches(), withOn(*this, before, {lineHens[static_cast<std::size_t>(GetParam().element)]}, {hen}));
  expectAt(*hen, home, "back at its start");
}

// The elements climb to 5 with hen6 and then run 2, 1, 0, so elements 0 to 2 are each shared by
// two hens: hen2 and hen8 both show element 1. The last argument names each case after its hen,
// which works because these names are unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(LineHens, HenLine,
                         ::testing::Values(LineCase{"hen11", 0}, LineCase{"hen2", 1}, LineCase{"hen3", 2},
                                           LineCase{"hen4", 3}, LineCase{"hen5", 4}, LineCase{"hen6", 5},
                                           LineCase{"hen7", 2}, LineCase{"hen8", 1}, LineCase{"hen9", 0}),
                         [](const auto& info) { return std::string(info.param.hen); });

TEST_F(HenHouseTest, AnEggTouchingACharacterJoinsThatCharactersHolderWithoutMoving) {
  GameObject& egg = *looseEggs[0];
  for (int n = 1; n <= 9; ++n) {
    // The egg moves from x = -24 for character1 to x = 24 for character9. It is the same egg
    // throughout, so from the second pass on it is also taken from one holder to the next.
    egg.setPosition({-30.0f + 6.0f * static_cast<float>(n), 4.0f, 0.0f});
    const glm::vec3 at = egg.position();
    touch(egg, "character" + std::to_string(n));
    EXPECT_EQ(egg.parent(), holders[n - 1]) << "character" << n;
    expectAt(egg, at, "kept its world position at character" + std::to_string(n));
    // Together with the position check this shows that the change of parent recomputes the local
    // transform to hold the world one.
    EXPECT_NEAR(egg.lossyScale().x, 1.0f, 1e-4) << "kept its world scale at character" << n;
  }
  EXPECT_TRUE(egg.activeSelf());
  EXPECT_TRUE(egg.image()->enabled());
}

TEST_F(HenHouseTest, NamesThatMatchNoRowDoNothing) {
  struct Case {
    GameObject* own;
    const char* other;
  };
  const Case cases[] = {
      {brownHens[0], "line1"},        // the nest hen has no place on the line
      {whiteHens[0], "nest1"},        // and "hen11" none in a nest
      {whiteHens[1], "nest2"},        //
      {brownHens[0], "limit"},        // only eggs break
      {brownHens[0], "character1"},   // only eggs are handed over
      {looseEggs[0], "nest1"},        //
      {looseEggs[0], "line1"},        //
      {looseEggs[0], "character10"},  //
      {looseEggs[0], "Limit"},        // names compare exactly
      {brownHens[0], "Nest1"},        //
      {brownHens[0], "nest10"},       //
      {controls, "nest1"},            //
      {controls, "limit"},            //
      {controls, "line1"},            //
  };
  // Every row is compared with the state just before its own contact, so a failure points to that
  // pair of names and not to an earlier row.
  for (const Case& c : cases) {
    const std::vector<bool> before = switches();
    const glm::vec3 at = c.own->position();
    GameObject* parentBefore = c.own->parent();
    touch(*c.own, c.other);
    EXPECT_EQ(switches(), before) << c.own->name() << " + " << c.other;
    expectAt(*c.own, at, std::string("after touching ") + c.other);
    EXPECT_EQ(c.own->parent(), parentBefore) << c.own->name() << " + " << c.other;
    // Some of these objects may carry no picture, and for them there is nothing to check.
    if (c.own->image()) {
      EXPECT_TRUE(c.own->image()->enabled()) << c.own->name() << " + " << c.other;
    }
  }
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(HenHouseTest, ASecondHen1OnAFilledNestOnlyGoesHomeItself) {
  touch(*brownHens[0], "nest4");
  const glm::vec3 home = brownHens[1]->position();
  brownHens[1]->setPosition({-20.0f, 5.0f, 0.0f});
  // Nest 4's hen and egg are already on in this list, so the expected change has an empty on list:
  // only the second hen itself goes off.
  const std::vector<bool> before = switches();
  touch(*brownHens[1], "nest4");
  EXPECT_EQ(switches(), withOn(*this, before, {}, {brownHens[1]}));
  expectAt(*brownHens[1], home, "back at its start");
}

TEST_F(HenHouseTest, EveryHen1GoesBackToItsOwnStart) {
  for (std::size_t k = 0; k < brownHens.size(); ++k) {
    const glm::vec3 home = brownHens[k]->position();
    // All hens are moved to the same spot, so only a start recorded separately for each can bring
    // them back to different places. The nest number k + 1 has to stay within 1 to 9, as "nest10"
    // matches no row.
    brownHens[k]->setPosition({30.0f, 30.0f, 0.0f});
    touch(*brownHens[k], "nest" + std::to_string(k + 1));
    expectAt(*brownHens[k], home, "hen1 number " + std::to_string(k + 1));
  }
}

TEST_F(HenHouseTest, AnEggOnTheFloorBreaksAndIsGoneTwoSecondsLaterInItsWholeLook) {
  GameObject& egg = *looseEggs[0];
  // The broken piece is found by its place, as the egg's first child, and not by its name.
  GameObject& broken = egg.child(0);
  touch(egg, "limit");
  EXPECT_TRUE(broken.activeSelf());
  EXPECT_FALSE(egg.image()->enabled());
  EXPECT_TRUE(egg.activeSelf());
  // Breaking changes the look at once and leaves the removal to one delayed call, which the test
  // then steps to just before and exactly onto its 2 s.
  EXPECT_EQ(f.events.lines, std::vector<std::string>{"call EggGEtFalse 2"});
  f.calls.advance(1.99f);
  EXPECT_TRUE(broken.activeSelf()) << "at 1.99 s";
  EXPECT_TRUE(egg.activeSelf()) << "at 1.99 s";
  f.calls.advance(0.01f);
  EXPECT_FALSE(broken.activeSelf()) << "at 2 s";
  // The picture is switched back on in the same call that switches the egg off, so the egg would
  // look whole if it were ever shown again.
  EXPECT_TRUE(egg.image()->enabled()) << "at 2 s";
  EXPECT_FALSE(egg.activeSelf()) << "at 2 s";
  // Both eggs share one name, so this fails if the handler looks its egg up by name and does not
  // use the object it sits on.
  EXPECT_TRUE(looseEggs[1]->activeSelf()) << "the other egg of that name is untouched";
  EXPECT_TRUE(looseEggs[1]->image()->enabled());
}

// The contacts come at 0 and 1 s, so the removals fall due at 2 and 3 s. The second contact
// neither replaces nor delays the first call, and the second call still runs although the egg is
// already off.
TEST_F(HenHouseTest, TwoBreaksOfOneEggAskForTwoRemovalsEachRunningOnce) {
  GameObject& egg = *looseEggs[1];
  touch(egg, "limit");
  f.calls.advance(1.0f);
  touch(egg, "limit");
  f.calls.advance(1.0f);
  EXPECT_FALSE(egg.activeSelf()) << "the first removal runs at 2 s";
  EXPECT_EQ(f.calls.pending.size(), 1u);
  f.calls.advance(1.0f);
  EXPECT_TRUE(f.calls.pending.empty());
}

TEST_F(HenHouseTest, TwoEggsHandedToDifferentCharactersEachFollowTheirOwnContact) {
  touch(*looseEggs[0], "character2");
  touch(*looseEggs[1], "character7");
  // Holders are counted from 0, so character2 is holders[1] and character7 is holders[6].
  EXPECT_EQ(looseEggs[0]->parent(), holders[1]);
  EXPECT_EQ(looseEggs[1]->parent(), holders[6]);
}

TEST_F(HenHouseTest, AnEggWithoutItsBrokenPieceEndsTheHandlerNamingIt) {
  // Built by hand with a picture but no child, so looking for child 0 is what fails.
  GameObject& bare = f.object("egg", &root);
  bare.addImage();
  bare.addBody();
  f.attach<HENSCENE>(bare, henSceneClass());
  try {
    touch(bare, "limit");
    // Reached only if nothing was thrown; it ends the test there, so the picture check below runs
    // only after the expected exception.
    FAIL() << "expected a missing reference";
  } catch (const MissingReference& e) {
    EXPECT_EQ(e.field(), "child 0 of 'egg'");
  }
  // The handler must fetch the broken piece before it hides the picture; in the other order the
  // throw would leave an invisible egg.
  EXPECT_TRUE(bare.image()->enabled()) << "nothing before the fault changed the egg";
}

}  // namespace
}  // namespace farm::testing
