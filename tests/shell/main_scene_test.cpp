/*
 * Runs the title scene's script against a fixture that records its requests. The constructor wires
 * the title animator, quit popup and ads panel by hand before a test calls start, update or the
 * button handler. Tests compare the recorded events and panel states, and advance the fixture's
 * clock when a delayed call matters.
 */
#include "shell/main_scene.h"

#include <gtest/gtest.h>

#include "shell/shell_fixture.h"

namespace farm {
namespace {

using testing::ShellFixture;

struct MainSceneTest : ::testing::Test {
  ShellFixture f;
  GameObject& root = f.object("root");
  GameObject& title = f.object("title", &root);
  GameObject& popup = f.object("popup", &root);
  GameObject& ads = f.object("ads", &root);
  GameObject& holder = f.object("holder", &root);
  MainScene& script = f.attach<MainScene>(holder, mainSceneClass());

  // The animator has to be added before its pointer is stored in the script. The popup starts
  // hidden so that the back-key tests can see it open.
  MainSceneTest() {
    title.addAnimator();
    popup.setActive(false);
    script.title = title.animator();
    script.popup = &popup;
    script.ads = &ads;
  }
};

TEST_F(MainSceneTest, OnBtnRunsExactlyThePressedButtonsEffectsInOrder) {
  struct Case {
    const char* button;
    std::vector<std::string> events;
    bool popupOn;
    bool adsOn;
  };
  const Case cases[] = {
      {"playbtn", {"load Selection Scene", "advert ShowSecondaryInterstitial"}, true, true},
      {"RateUs", {"link game"}, true, true},
      {"MoreGame", {"link developer"}, true, true},
      {"yes", {"quit"}, true, true},
      {"no", {}, false, true},
      {"cross", {"call AdsGetTrue 3"}, true, false},
      {"ad1", {"link other1"}, true, true},
      {"ad2", {"link other2"}, true, true},
      {"ad3", {"link other3"}, true, true},
      {"ad4", {"link other4"}, true, true},
      // Names of no title button, or nearly one, do nothing.
      {"", {}, true, true},
      {"PlayBtn", {}, true, true},
      {"home", {}, true, true},
      {"ad5", {}, true, true},
  };
  for (const Case& c : cases) {
    // Both panels are switched on again for each button, so a switch-off is visible and doesn't
    // leak into the next case.
    popup.setActive(true);
    ads.setActive(true);
    f.press(c.button);
    script.OnBtn();
    EXPECT_EQ(f.takeEvents(), c.events) << "button \"" << c.button << "\"";
    EXPECT_EQ(popup.activeSelf(), c.popupOn) << "popup after \"" << c.button << "\"";
    EXPECT_EQ(ads.activeSelf(), c.adsOn) << "ads after \"" << c.button << "\"";
  }
}

// A delayed request for a method that the class lacks is accepted and stays pending; when due it
// is dropped without an event.
TEST_F(MainSceneTest, CrossAsksForAdsGetTrueWhichTheTitleDoesNotHave) {
  EXPECT_EQ(mainSceneClass().method("AdsGetTrue"), nullptr);
  f.press("cross");
  script.OnBtn();
  f.takeEvents();
  EXPECT_TRUE(f.pending("AdsGetTrue"));
  // Lands on the due time itself, so a call must count as due when the clock reaches its time, not
  // just once past it.
  f.advance(3.0f);
  EXPECT_FALSE(f.pending("AdsGetTrue")) << "the request falls due at 3 s";
  EXPECT_FALSE(ads.activeSelf()) << "and runs nothing: the panel stays closed";
  EXPECT_TRUE(f.takeEvents().empty());
}

TEST_F(MainSceneTest, TitlePopsUpOnce1Point3SecondsAfterStart) {
  script.start();
  EXPECT_EQ(f.takeEvents(), std::vector<std::string>{"call TitleGEtTrue 1.3"});
  f.advance(1.29f);
  EXPECT_EQ(title.animator()->timesPlayed("titlepopup"), 0) << "not before 1.3 s";
  // Together the two steps reach 1.31 s, just past the delay.
  f.advance(0.02f);
  EXPECT_EQ(title.animator()->timesPlayed("titlepopup"), 1);
  EXPECT_EQ(title.animator()->currentState(), "titlepopup");
  f.advance(10.0f);
  EXPECT_EQ(title.animator()->timesPlayed("titlepopup"), 1) << "played once";
}

TEST_F(MainSceneTest, BackKeyShowsTheQuitPopupEveryFrameOnlyOnAndroid) {
  struct Case {
    bool android;
    bool held;
    bool popupOn;
  };
  // Covers the four combinations; the popup opens just when both flags are true.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    f.input.android = c.android;
    f.input.backKey = c.held;
    for (int frame = 0; frame < 3; ++frame) {
      popup.setActive(false);  // hidden between frames: the held key shows it again
      script.update();
      EXPECT_EQ(popup.activeSelf(), c.popupOn)
          << "android " << c.android << ", key held " << c.held << ", frame " << frame;
    }
    EXPECT_TRUE(f.takeEvents().empty()) << "the back key only switches the popup";
  }
}

TEST_F(MainSceneTest, ReleasingTheBackKeyLeavesThePopupShown) {
  f.input.android = true;
  f.input.backKey = true;
  // This update opens the popup; the next one, with the key up, must leave it alone rather than
  // mirror the key.
  script.update();
  f.input.backKey = false;
  script.update();
  EXPECT_TRUE(popup.activeSelf());
}

}  // namespace
}  // namespace farm
