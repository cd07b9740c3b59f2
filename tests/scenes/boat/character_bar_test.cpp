// The character bar and the characters carried out of it.
#include <gtest/gtest.h>

#include "scenes/boat/characterbtn.h"
#include "scenes/boat/characters.h"
#include "support/script_fixture.h"

namespace farm::testing {
namespace {

// Tests two scripts: one opens and closes the bar when a named control is pressed, the other
// carries a character out of it. The bar tests press a control, then advance the clock to run the
// delayed swaps. The carrying tests set the pointer, call onDrag for each move and onEndDrag to
// let go. Both fixtures fill the script's fields themselves, and no test goes through real input
// or frames.
class CharacterBar : public ::testing::Test {
 protected:
  CharacterBar() {
    bar.addAnimator();
    // The closed state from which every bar test starts: the bar and the closing button are
    // hidden, and the opening button shows.
    bar.setActive(false);
    btn2.setActive(false);
    script.bar = &bar;
    script.btn1 = &btn1;
    script.btn2 = &btn2;
  }
  // OnBtnBar takes no argument and learns which control was pressed from the fixture, so the name
  // has to be set before the call.
  void press(const char* name) {
    f.press(name);
    script.OnBtnBar();
  }
  // Counts requests still waiting under this method name. Repeated requests count separately,
  // which the double press test depends on.
  int pending(const char* method) const {
    int n = 0;
    for (const auto& p : f.calls.pending) n += p.method == method;
    return n;
  }

  ScriptFixture f;
  GameObject& holder = f.object("bar holder");
  GameObject& bar = f.object("bar");
  GameObject& btn1 = f.object("characterbtn");
  GameObject& btn2 = f.object("characterbtn1");
  Characterbtn& script = f.attach<Characterbtn>(holder, characterbtnClass());
};

TEST_F(CharacterBar, OpeningShowsTheBarAndSwapsTheButtonsASecondLater) {
  press("characterbtn");
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_TRUE(bar.animator()->enabled());
  EXPECT_TRUE(btn1.activeSelf()) << "for a second both stay as they were";
  EXPECT_FALSE(btn2.activeSelf());
  f.calls.advance(1.0f);
  EXPECT_FALSE(btn1.activeSelf());
  EXPECT_TRUE(btn2.activeSelf());
}

TEST_F(CharacterBar, PressingOpenTwiceRequestsTwoSwapsEachRunningOnce) {
  press("characterbtn");
  f.calls.advance(0.5f);
  press("characterbtn");
  // The presses at 0 s and 0.5 s each leave a request, due at 1.0 s and 1.5 s. The second doesn't
  // replace the first. When it runs, it sets the same button states again, so the result doesn't
  // change.
  EXPECT_EQ(pending("Btn1GEtFalse"), 2);
  f.calls.advance(0.5f);
  EXPECT_EQ(pending("Btn1GEtFalse"), 1);
  EXPECT_TRUE(btn2.activeSelf());
  f.calls.advance(0.5f);
  EXPECT_EQ(pending("Btn1GEtFalse"), 0);
  EXPECT_FALSE(btn1.activeSelf());
  EXPECT_TRUE(btn2.activeSelf());
  EXPECT_TRUE(bar.activeSelf());
}

TEST_F(CharacterBar, ClosingPlaysBarDownAndHidesTheBarASecondLater) {
  press("characterbtn");
  f.calls.advance(1.0f);
  press("characterbtn1");
  EXPECT_EQ(bar.animator()->currentState(), "bar down");
  // The bar has to stay active for the whole second, or the "bar down" state would have nothing
  // visible to play on.
  EXPECT_TRUE(bar.activeSelf());
  f.calls.advance(0.99f);
  EXPECT_TRUE(bar.activeSelf());
  f.calls.advance(0.01f);
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_TRUE(btn1.activeSelf());
  EXPECT_FALSE(btn2.activeSelf());
}

TEST_F(CharacterBar, OtherControlNamesDoNothing) {
  // Names must match exactly: a longer name, a capital letter and an empty name all leave the bar
  // closed and request nothing.
  for (const char* name : {"characterbtn2", "Characterbtn", "fan", ""}) press(name);
  EXPECT_FALSE(bar.activeSelf());
  EXPECT_FALSE(bar.animator()->enabled());
  EXPECT_TRUE(f.calls.pending.empty());
}

// The bar is scaled 0.5 and the new parent 2.0, so a scale set before the change of parent would
// give a different size from one set after it.
class CarriedCharacter : public ::testing::Test {
 protected:
  CarriedCharacter() {
    bar.setLocalScale(glm::vec3(0.5f));
    bar.setLocalPosition({0, 40, 0});
    parent.setLocalScale(glm::vec3(2.0f));
    character.setLocalScale(glm::vec3(0.8f));
    character.addCollider();
    script.parent = &parent;
  }
  void pointAt(float x, float y) { f.pointAt(x, y); }

  ScriptFixture f;
  GameObject& bar = f.object("bar");
  GameObject& parent = f.object("characters");
  GameObject& character = f.object("character5", &bar);
  Characters& script = f.attach<Characters>(character, charactersClass());
};

TEST_F(CarriedCharacter, CarriedSmallUnderItsParentWithoutCollider) {
  pointAt(10, -10);
  script.onDrag();
  EXPECT_EQ(character.parent(), &parent);
  EXPECT_FLOAT_EQ(character.localScale().x, 0.6f) << "set after the new parent, so relative to it";
  // 0.6 under a parent of scale 2.0 gives 1.2 in the world. Set under the bar first and kept
  // through the move, it would be 0.3 in the world and 0.15 locally.
  EXPECT_FLOAT_EQ(character.lossyScale().x, 1.2f);
  EXPECT_FALSE(character.collider()->enabled());
  EXPECT_NEAR(character.position().x, 10.0f, 1e-3);
  EXPECT_NEAR(character.position().y, -10.0f, 1e-3);
}

TEST_F(CarriedCharacter, CarriedWithinItsBox) {
  struct Case {
    float x, y, ex, ey;
  };
  // Limits are -100 to 100 across and -35 to 30 up. The last case, at 29, lies inside and shows
  // that the pointer is followed exactly there.
  const Case cases[] = {{150, 0, 100, 0}, {-150, 0, -100, 0}, {0, 50, 0, 30}, {0, -50, 0, -35}, {0, 29, 0, 29}};
  for (const auto& c : cases) {
    pointAt(c.x, c.y);
    script.onDrag();
    EXPECT_NEAR(character.position().x, c.ex, 1e-3) << "pointer at " << c.x << ", " << c.y;
    EXPECT_NEAR(character.position().y, c.ey, 1e-3) << "pointer at " << c.x << ", " << c.y;
  }
}

TEST_F(CarriedCharacter, LetGoItStaysAtScale08WithItsColliderBack) {
  pointAt(-20, 5);
  script.onDrag();
  script.onEndDrag();
  EXPECT_EQ(character.parent(), &parent);
  // The scale goes from 0.6 while carried to 0.8 when let go, still relative to the new parent.
  // The collider, off during the drag, returns in the same step.
  EXPECT_FLOAT_EQ(character.localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(character.localScale().y, 0.8f);
  EXPECT_FLOAT_EQ(character.localScale().z, 0.8f);
  EXPECT_TRUE(character.collider()->enabled());
  EXPECT_NEAR(character.position().x, -20.0f, 1e-3);
  EXPECT_NEAR(character.position().y, 5.0f, 1e-3);
}

// The character bar brings nobody to the front: carrying a placed character again leaves it
// where it was among the other characters under `parent`.
TEST_F(CarriedCharacter, CarryingAgainKeepsItsPlaceAmongTheOthers) {
  pointAt(-20, 5);
  script.onDrag();
  script.onEndDrag();
  GameObject& later = f.object("character6", &bar);
  // Added after the character is placed, so it comes second among the children. If a later drag
  // moved the character to the end, the two would change places.
  later.setParent(&parent);
  ASSERT_EQ(parent.children(), (std::vector<GameObject*>{&character, &later}));
  for (float x : {-10.0f, 0.0f, 10.0f}) {
    pointAt(x, 0);
    script.onDrag();
  }
  script.onEndDrag();
  EXPECT_EQ(parent.children(), (std::vector<GameObject*>{&character, &later}));
  EXPECT_NEAR(character.position().x, 10.0f, 1e-3);
}

}  // namespace
}  // namespace farm::testing
