/*
 * Presses the buttons of four activity scenes' scripts and compares the events they leave and the
 * state of the fan objects with a table of what differs between them. Each test builds a fresh
 * holder for a class, presses a button by name and reads back the loads, adverts and delayed calls
 * as text. Delayed calls run only when the fixture's clock is advanced, so the tests decide
 * exactly when they fall due.
 */
#include <gtest/gtest.h>

#include "app/script_catalogue.h"
#include "scenes/fishing/fish_scene.h"
#include "scenes/garden/beeg2.h"
#include "scenes/hen/hen_scene.h"
#include "scenes/sheep/sheep_scene.h"
#include "shell/shell_fixture.h"

namespace farm {
namespace {

using testing::ShellFixture;

// What one script does differently from the others. The class is held as a function, so the table
// needs no class object until a test calls it.
struct Difference {
  const ScriptClass& (*cls)();
  const char* name;
  // The scene that "reload" loads, which need not match the class's registered name: "HENSCENE"
  // reloads "HenScene".
  const char* reloads;
  const char* homeAdvert;
  const char* reloadAdvert;
  bool fan;
};

// Only the last row has two different adverts, so it alone would show the home and reload adverts
// being swapped.
const Difference kDifferences[] = {
    {sheepSceneClass, "SheepScene", "SheepScene", "ShowInterstitialChain", "ShowInterstitialChain", true},
    {henSceneClass, "HENSCENE", "HenScene", "ShowInterstitialChain", "ShowInterstitialChain", false},
    {fishSceneClass, "FishScene", "FishingScene", "ShowInterstitialChain", "ShowInterstitialChain", false},
    {beeg2Class, "BEEG2", "PLantScene", "ShowInterstitial", "ShowRewardedVideo", false},
};

// One activity scene's control holder with every control object and the fan.
struct Holder {
  // Members are initialised in this order, and the later ones are made through `f` and hang under
  // `root`, so both must stay ahead of them.
  ShellFixture f;
  GameObject& root = f.object("root");
  GameObject& fan1 = f.object("fan1", &root);
  GameObject& fan2 = f.object("fan2", &root);
  Script& script;

  explicit Holder(const ScriptClass& cls) : script(f.attach<Script>(f.object("holder", &root), cls)) {
    // These six fields are bound without a check, so every class in the table must have them; the
    // fan fields below are bound only where the class has them.
    for (const char* field : {"popup", "popup1", "sound", "musicOff", "volume", "layer"})
      cls.field(field)->bind(script, {&f.object(field, &root)});
    if (const FieldInfo* fan = cls.field("fan1")) fan->bind(script, {&fan1});
    if (const FieldInfo* fan = cls.field("fan2")) fan->bind(script, {&fan2});
    // The fan at rest: `fan1` on and `fan2` off. Running it swaps the two.
    fan2.setActive(false);
  }
  // The handler takes no button name, so the press has to be made known to the fixture before it
  // is called. Taking the events also empties the record, so each result holds only what came
  // since the last one.
  std::vector<std::string> press(const char* button) {
    f.press(button);
    script.scriptClass().method("OnBtnSetting")->call(script);
    return f.takeEvents();
  }
};

TEST(ActivityScripts, RegistersTheFourClassesWithTheirControls) {
  const ScriptRegistry registry = makeScriptRegistry();
  for (const Difference& d : kDifferences) {
    const ScriptClass* cls = registry.find(d.name);
    ASSERT_NE(cls, nullptr) << d.name;
    for (const char* method : {"OnBtnSetting", "OnBackKeyPressed", "SceneGetTrue"})
      EXPECT_NE(cls->method(method), nullptr) << d.name << "." << method;
    for (const char* field : {"popup", "popup1", "sound", "musicOff", "volume", "layer"})
      EXPECT_NE(cls->field(field), nullptr) << d.name << "." << field;
    // The method that stops the fan is called by name after a delay, so it has to be registered
    // exactly where there is a fan.
    EXPECT_EQ(cls->method("Fan1GTetFalse") != nullptr, d.fan) << d.name;
  }
}

TEST(ActivityScripts, EachScriptReloadsItsOwnSceneWithItsOwnAdverts) {
  for (const Difference& d : kDifferences) {
    Holder h(d.cls());
    EXPECT_EQ(h.press("home"), (std::vector<std::string>{"call SceneGetTrue 2", std::string("advert ") + d.homeAdvert}))
        << d.name;
    EXPECT_EQ(h.press("reload"),
              (std::vector<std::string>{std::string("load ") + d.reloads, std::string("advert ") + d.reloadAdvert}))
        << d.name;
    EXPECT_TRUE(h.press("reload1").empty()) << d.name << ": only the cow yard has \"reload1\"";
    EXPECT_EQ(h.press("yes"), std::vector<std::string>{"load Selection Scene"}) << d.name;
    // No time has passed since "home" asked for SceneGetTrue in 2 seconds, so the call is still
    // waiting and falls due here. The load from "yes" was already taken, so this one is the
    // delayed call's.
    h.f.advance(2.01f);
    EXPECT_EQ(h.f.takeEvents(), std::vector<std::string>{"load Selection Scene"}) << d.name << ": SceneGetTrue";
  }
}

TEST(ActivityScripts, OnlyTheSheepYardHasTheFan) {
  for (const Difference& d : kDifferences) {
    Holder h(d.cls());
    const auto events = h.press("fan");
    EXPECT_EQ(h.fan1.activeSelf(), !d.fan) << d.name;
    EXPECT_EQ(h.fan2.activeSelf(), d.fan) << d.name;
    EXPECT_EQ(events, d.fan ? std::vector<std::string>{"call Fan1GTetFalse 2"} : std::vector<std::string>{}) << d.name;
  }
}

// The presses come at 0 s and 1 s, so the stops are due at 2 s and 3 s. The second press neither
// cancels nor puts off the first stop: the fan still runs at 1.99 s, is at rest at 2.01 s, and the
// stop at 3 s changes nothing.
TEST(SheepScene, FanRunsTwoSecondsAndTheFirstPendingStopEndsIt) {
  Holder h(sheepSceneClass());
  h.press("fan");
  h.f.advance(1.0f);
  h.press("fan");
  h.f.advance(0.99f);
  EXPECT_TRUE(h.fan2.activeSelf()) << "running at 1.99 s";
  h.f.advance(0.02f);
  EXPECT_TRUE(h.fan1.activeSelf()) << "the first stop at 2 s";
  EXPECT_FALSE(h.fan2.activeSelf()) << "the first stop at 2 s";
  h.f.advance(1.0f);
  EXPECT_TRUE(h.fan1.activeSelf()) << "the second stop finds it stopped";
  EXPECT_FALSE(h.fan2.activeSelf());
}

}  // namespace
}  // namespace farm
