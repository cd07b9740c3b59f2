/*
 * Presses piano keys by button name and checks how long their lights stay on. A press goes through
 * the shell fixture into onPianoKeys, which switches a light on and asks for a delayed call to
 * switch it off; advancing the fixture's time lets that call arrive. Since a repeated press asks
 * for a call of its own, the tests reckon times from each press separately.
 */
#include "scenes/piano/piano.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/shell_fixture.h"

namespace farm::testing {
namespace {

struct KeyTime {
  const char* button;
  const char* lightOff;
  float seconds;
};

// Kept in key order, because the row index plus one is taken as the key number. Keys 5, 6 and 8
// have the shorter time.
const KeyTime kKeyTimes[] = {
    {"Button1", "btn1Getfasle", 0.5f}, {"Button2", "btn2Getfasle", 0.5f}, {"Button3", "btn3Getfasle", 0.5f},
    {"Button4", "btn4Getfasle", 0.5f}, {"Button5", "btn5Getfasle", 0.3f}, {"Button6", "btn6Getfasle", 0.3f},
    {"Button7", "btn7Getfasle", 0.5f}, {"Button8", "btn8Getfasle", 0.3f}, {"Button9", "btn9Getfasle", 0.5f},
};

class PianoTest : public ::testing::Test {
 public:
  PianoTest() {
    std::vector<GameObject*> lights;
    for (int k = 0; k < 9; ++k) {
      lights.push_back(&f.object("light " + std::to_string(k + 1), &root));
      lights.back()->setActive(false);
    }
    piano.btn = lights;
  }

  // Returns the events taken after the press, so a test can compare one press with an exact list.
  std::vector<std::string> press(const std::string& button) {
    f.press(button);
    piano.onPianoKeys();
    return f.takeEvents();
  }
  bool lit(int key) const { return piano.btn[static_cast<std::size_t>(key - 1)].activeSelf(); }
  int litCount() const {
    int n = 0;
    for (int k = 1; k <= 9; ++k) n += lit(k) ? 1 : 0;
    return n;
  }

  // Must stay first: the root and the piano below are initialised from it.
  ShellFixture f;
  GameObject& root = f.object("root");
  Piano& piano = f.attach<Piano>(f.object("piano", &root), pianoClass());
};

TEST_F(PianoTest, EachKeyLightsForItsOwnTime) {
  for (int k = 0; k < 9; ++k) {
    const KeyTime& key = kKeyTimes[k];
    SCOPED_TRACE(key.button);
    char request[64];
    // %g drops trailing zeros, so the first row gives "call btn1Getfasle 0.5".
    std::snprintf(request, sizeof request, "call %s %g", key.lightOff, key.seconds);
    EXPECT_EQ(press(key.button), std::vector<std::string>{request});
    EXPECT_TRUE(lit(k + 1));
    EXPECT_EQ(litCount(), 1);
    // Together the two steps straddle the limit: a 0.5 s light is checked at 0.49 s and at 0.51 s.
    f.advance(key.seconds - 0.01f);
    EXPECT_TRUE(lit(k + 1)) << "still lit just before its time";
    f.advance(0.02f);
    EXPECT_FALSE(lit(k + 1));
  }
}

// Presses at 0, 0.2 and 0.6 s ask for calls at 0.5, 0.7 and 1.1 s. None cancels an earlier one, so
// the third light lasts just 0.1 s.
TEST_F(PianoTest, PressingALitKeyAgainDoesNotLengthenItsLight) {
  press("Button1");
  f.advance(0.2f);
  press("Button1");
  f.advance(0.31f);  // 0.51 s: the first press's call
  EXPECT_FALSE(lit(1)) << "off at the first press's time";
  f.advance(0.09f);  // 0.6 s: a third press
  press("Button1");
  f.advance(0.11f);  // 0.71 s: the second press's call ends the third press's light
  EXPECT_FALSE(lit(1));
  EXPECT_TRUE(f.pending("btn1Getfasle")) << "the third press's own call is still to come";
}

TEST_F(PianoTest, KeysPressedTogetherGoOutEachAtItsOwnTime) {
  press("Button5");
  press("Button2");
  press("Button8");
  EXPECT_EQ(litCount(), 3);
  // Past 0.3 s for keys 5 and 8, but short of the 0.5 s of key 2, which goes out in the next step
  // at 0.51 s.
  f.advance(0.31f);
  EXPECT_FALSE(lit(5));
  EXPECT_FALSE(lit(8));
  EXPECT_TRUE(lit(2));
  f.advance(0.2f);
  EXPECT_EQ(litCount(), 0);
}

TEST_F(PianoTest, NextLoadsGardenAtOnceWhileKeysAreLit) {
  press("Button3");
  press("Button6");
  EXPECT_EQ(press("next"), std::vector<std::string>{"load Garden"});
  EXPECT_TRUE(lit(3));
  EXPECT_TRUE(lit(6));
}

TEST_F(PianoTest, OtherNamesDoNothing) {
  // Near misses in number, case and spacing show that the name must match exactly.
  for (const char* name : {"Button0", "Button10", "button1", "Button 1", "Next", "", "home"}) {
    EXPECT_TRUE(press(name).empty()) << name;
    EXPECT_EQ(litCount(), 0) << name;
  }
}

}  // namespace
}  // namespace farm::testing
