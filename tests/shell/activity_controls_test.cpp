/*
 * Drives the shared activity controls through a minimal script and checks what a button press or
 * the back key does to six shared objects and to the fixture's event record. Members build in
 * order: fixture, root, the six objects, then a script wired to them. A test names a button to the
 * fixture, calls the handler directly, then compares the recorded events and active flags. Delayed
 * calls stay pending until the test advances the fixture's clock, so a press and its later scene
 * load are checked apart.
 */
#include "shell/activity_controls.h"

#include <gtest/gtest.h>

#include <map>

#include "shell/shell_fixture.h"

namespace farm {
namespace {

using testing::ShellFixture;

// An activity script with nothing of its own but the controls.
class Yard : public ActivityControls<Script> {
 public:
  // Delegates to the traits constructor, so a Yard made without arguments reloads the scene Yard.
  Yard() : Yard(ActivityTraits{.reloadScene = "Yard"}) {}
  explicit Yard(ActivityTraits traits) : ActivityControls(traits) {}
  void OnBtnSetting() { runControls(); }
};

// Builds the class record on the first call and returns the same one afterwards. declare adds the
// shared members, and the handler that the tests press is registered on top.
const ScriptClass& yardClass() {
  static const ScriptClass cls = [] {
    ScriptClassBuilder<Yard> c("Yard");
    Yard::declare(c);
    c.method("OnBtnSetting", &Yard::OnBtnSetting);
    return c.build();
  }();
  return cls;
}

// These names serve as object names, map keys and the expected field order at once, so reordering
// them breaks the declaration test.
const char* const kControlObjects[] = {"popup", "popup1", "sound", "musicOff", "volume", "layer"};

struct ActivityControlsTest : ::testing::Test {
  ShellFixture f;
  GameObject& root = f.object("root");
  // The initialiser uses f and root, so this must stay declared after both and before yard, which
  // reads the map.
  std::map<std::string, GameObject*> objects = [this] {
    std::map<std::string, GameObject*> out;
    for (const char* name : kControlObjects) out[name] = &f.object(name, &root);
    return out;
  }();

  // Attaches a ready-made Yard so that its own traits apply, then points its six fields at the
  // shared objects. Yards added to one fixture therefore switch the same popups and sounds.
  Yard& addYard(GameObject& on, ActivityTraits traits) {
    Yard& y = f.attach<Yard>(on, yardClass(), std::make_unique<Yard>(traits));
    y.popup = objects["popup"];
    y.popup1 = objects["popup1"];
    y.sound = objects["sound"];
    y.musicOff = objects["musicOff"];
    y.volume = objects["volume"];
    y.layer = objects["layer"];
    return y;
  }
  Yard& yard = addYard(f.object("holder", &root), {.reloadScene = "Yard"});

  void setAll(bool on) {
    for (auto& [name, o] : objects) o->setActive(on);
  }
  std::map<std::string, bool> states() const {
    std::map<std::string, bool> out;
    for (const auto& [name, o] : objects) out[name] = o->activeSelf();
    return out;
  }
  // The button has to be named first, because the handler takes no argument.
  void press(Yard& y, const char* button) {
    f.press(button);
    y.OnBtnSetting();
  }
};

TEST_F(ActivityControlsTest, DeclaresTheSixSharedFieldsInOrderAndTheNamedMethods) {
  std::vector<std::string> names;
  for (const auto& field : yardClass().fields) names.push_back(field.name);
  EXPECT_EQ(names, std::vector<std::string>(std::begin(kControlObjects), std::end(kControlObjects)));
  EXPECT_NE(yardClass().method("SceneGetTrue"), nullptr);
  EXPECT_NE(yardClass().method("OnBackKeyPressed"), nullptr);
}

// Runs each button from all-off and from all-on, so an object that should be left alone is caught
// whichever way it gets switched. For music on from all-on, sound turns off and the other five
// stay on; from all-off, musicOff alone turns on.
TEST_F(ActivityControlsTest, EachSharedButtonDoesExactlyItsEffectsInOrder) {
  struct Case {
    const char* button;
    std::vector<std::string> events;
    std::map<std::string, bool> switched;  // the objects it sets; the rest stay
  };
  const Case cases[] = {
      {"home", {"call SceneGetTrue 2", "advert ShowInterstitialChain"}, {{"layer", true}}},
      {"reload", {"load Yard", "advert ShowInterstitialChain"}, {}},
      {"reload1", {}, {}},  // not the cow yard's script: nothing
      {"music on", {}, {{"sound", false}, {"musicOff", true}}},
      {"music off", {}, {{"sound", true}, {"musicOff", false}}},
      {"volume on", {}, {{"volume", true}}},
      {"volume off", {}, {{"volume", false}}},
      {"cross", {}, {{"popup", false}}},
      {"setting", {}, {{"popup", true}}},
      {"yes", {"load Selection Scene"}, {}},
      {"no", {}, {{"popup1", false}}},
      {"fan", {}, {}},
      {"", {}, {}},
      {"Home", {}, {}},
      {"playbtn", {}, {}},
  };
  for (const Case& c : cases) {
    for (bool start : {false, true}) {
      setAll(start);
      press(yard, c.button);
      auto expected = std::map<std::string, bool>{};
      for (const char* name : kControlObjects) expected[name] = start;
      for (const auto& [name, on] : c.switched) expected[name] = on;
      // Taking the events also empties the record, so the next press is compared on its own. The
      // clock stands still here, which keeps the load that home asks for out of the list.
      EXPECT_EQ(f.takeEvents(), c.events) << "\"" << c.button << "\"";
      EXPECT_EQ(states(), expected) << "\"" << c.button << "\" with every control object " << (start ? "on" : "off");
    }
  }
}

TEST_F(ActivityControlsTest, MusicOnThenMusicOffRestoresTheMusic) {
  objects["sound"]->setActive(true);
  objects["musicOff"]->setActive(false);
  press(yard, "music on");
  press(yard, "music off");
  EXPECT_TRUE(objects["sound"]->activeSelf());
  EXPECT_FALSE(objects["musicOff"]->activeSelf());
}

TEST_F(ActivityControlsTest, HomeLoadsTheFarmMapTwoSecondsLater) {
  press(yard, "home");
  // Drops the delayed-call request and the advert from the press, leaving just what the clock
  // brings at 1.99 s and 2.01 s.
  f.takeEvents();
  f.advance(1.99f);
  EXPECT_TRUE(f.takeEvents().empty());
  f.advance(0.02f);
  EXPECT_EQ(f.takeEvents(), std::vector<std::string>{"load Selection Scene"});
}

// The first case leaves both adverts at their defaults and gets the chain; the second names one
// advert for home and another for reload. reload1 acts only where its trait is set, and then loads
// HorseScene rather than the reload scene.
TEST_F(ActivityControlsTest, TraitsChooseTheReloadSceneTheAdvertsAndReload1) {
  struct Case {
    ActivityTraits traits;
    std::vector<std::string> home, reload, reload1;
  };
  const Case cases[] = {
      {{.reloadScene = "CowScene", .reload1 = true},
       {"call SceneGetTrue 2", "advert ShowInterstitialChain"},
       {"load CowScene", "advert ShowInterstitialChain"},
       {"load HorseScene", "advert ShowInterstitialChain"}},
      {{.reloadScene = "PLantScene", .homeAdvert = Advert::Interstitial, .reloadAdvert = Advert::RewardedVideo},
       {"call SceneGetTrue 2", "advert ShowInterstitial"},
       {"load PLantScene", "advert ShowRewardedVideo"},
       {}},
  };
  for (const Case& c : cases) {
    Yard& y = addYard(f.object("other holder", &root), c.traits);
    press(y, "home");
    EXPECT_EQ(f.takeEvents(), c.home) << c.traits.reloadScene;
    press(y, "reload");
    EXPECT_EQ(f.takeEvents(), c.reload) << c.traits.reloadScene;
    press(y, "reload1");
    EXPECT_EQ(f.takeEvents(), c.reload1) << c.traits.reloadScene;
  }
}

TEST_F(ActivityControlsTest, BackKeyOpensTheExitPopupFromEveryInstanceEveryFrameOnlyOnAndroid) {
  Yard& sheep = addYard(f.object("sheep1", &root), {.reloadScene = "Yard"});
  struct Case {
    bool android, held, popupOn;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    f.input.android = c.android;
    f.input.backKey = c.held;
    for (Yard* instance : {&yard, &sheep}) {
      for (int frame = 0; frame < 2; ++frame) {
        // Closed again before each update, so an open popup proves that this very frame opened it,
        // not an earlier one or the other instance.
        objects["popup1"]->setActive(false);
        instance->update();
        EXPECT_EQ(objects["popup1"]->activeSelf(), c.popupOn)
            << "android " << c.android << ", held " << c.held << ", instance on " << instance->gameObject().name();
      }
    }
    EXPECT_TRUE(f.takeEvents().empty()) << "the back key never loads a scene here";
  }
}

TEST_F(ActivityControlsTest, BackKeyWhileTheExitPopupIsOpenChangesNothing) {
  f.input.android = true;
  f.input.backKey = true;
  setAll(false);
  objects["popup1"]->setActive(true);
  // The snapshot has popup1 on and the rest off, so a toggle in place of a plain switch-on would
  // show as a difference.
  const auto before = states();
  yard.update();
  EXPECT_EQ(states(), before);
  EXPECT_TRUE(f.takeEvents().empty());
}

}  // namespace
}  // namespace farm
