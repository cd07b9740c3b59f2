// The cast, the catch and the hook's delayed calls.
#include <tuple>

#include "fishing_fixture.h"

namespace farm::testing {
namespace {

using Step = void (*)(FishingPond&);

// What the child can see and do at one moment of the cycle.
struct Pose {
  // btnOn tells whether the button object is shown, usable whether its button component is
  // enabled. The cast hides the object and a catch disables the component, so the two change
  // apart.
  bool hookOn, animatorOn, colliderOn, btnOn, usable;
  friend bool operator==(const Pose&, const Pose&) = default;
};

std::ostream& operator<<(std::ostream& out, const Pose& p) {
  return out << "{hook " << p.hookOn << ", animator " << p.animatorOn << ", collider " << p.colliderOn << ", btn "
             << p.btnOn << ", usable " << p.usable << "}";
}

struct CycleCase {
  const char* name;
  std::vector<Step> steps;
  Pose pose;
};

void press(FishingPond& t) { t.cast(); }
void oneSecond(FishingPond& t) { t.f.calls.advance(1.0f); }
void catchFish3(FishingPond& t) { t.hookTouches(3); }
void fish3IntoBucket(FishingPond& t) { t.intoBucket(3); }
// Step is a plain function pointer and can carry no argument, so the time is a template parameter
// in hundredths of a second: wait<399> advances 3.99 s.
template <int Centiseconds>
void wait(FishingPond& t) {
  t.f.calls.advance(static_cast<float>(Centiseconds) / 100.0f);
}

// Ready, Casting, Resetting and Catch waiting, at and around their edges.
const CycleCase kCycle[] = {
    {"ReadyAtStart", {}, {true, false, true, true, true}},
    {"CastingAtThePress", {press}, {true, true, true, false, true}},
    {"CastingJustBefore4s", {press, wait<399>}, {true, true, true, false, true}},
    {"ResettingAt4s", {press, wait<400>}, {false, false, true, false, true}},
    {"ResettingJustBefore4_1s", {press, wait<409>}, {false, false, true, false, true}},
    {"ReadyAt4_1sWithoutACatch", {press, wait<410>}, {true, false, true, true, true}},
    {"CastingWithAFishOnTheHook", {press, oneSecond, catchFish3}, {true, true, false, false, false}},
    {"CatchWaitingAfterTheCast", {press, oneSecond, catchFish3, wait<310>}, {true, false, false, true, false}},
    {"CatchWaitingOnceTheColliderIsBack", {press, oneSecond, catchFish3, wait<400>}, {true, false, true, true, false}},
    {"CatchWaitingLongAfter", {press, oneSecond, catchFish3, wait<400>, wait<400>}, {true, false, true, true, false}},
    {"ReadyWhenTheFishIsInTheBucket",
     {press, oneSecond, catchFish3, wait<400>, fish3IntoBucket},
     {true, false, true, true, true}},
};

// Each of the eleven moments runs with both callers, because a cast must work the same whether the
// click is bound to the hook's instance or to the control holder's. In the catch cases 1 s has
// passed before the catch: wait<310> reaches 4.1 s, with the hook back but its collider off, and
// wait<400> reaches 5 s, when the collider returns.
class FishingCycle : public FishingTest, public ::testing::WithParamInterface<std::tuple<CycleCase, const char*>> {};

TEST_P(FishingCycle, StatesOfTheCast) {
  const auto& [c, callerName] = GetParam();
  // Compared as a std::string, since == on two char pointers would compare addresses.
  caller = std::string(callerName) == "hook" ? &hook : &controls;
  for (Step step : c.steps) step(*this);
  const Pose now{hook.activeSelf(), hook.animator()->enabled(), hook.collider()->enabled(), btn.activeSelf(),
                 btn.button()->enabled()};
  EXPECT_EQ(now, c.pose);
}

INSTANTIATE_TEST_SUITE_P(Cycle, FishingCycle,
                         ::testing::Combine(::testing::ValuesIn(kCycle), ::testing::Values("hook", "controls")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_CalledOn_" + std::get<1>(info.param);
                         });

TEST_F(FishingTest, ACastAndACatchRequestTheirCallsInOrder) {
  cast();
  f.calls.advance(2.0f);
  hookTouches(3);
  f.calls.advance(2.1f);
  // Requests are listed when made, not when due: HookGetTrue is asked for at 4 s, after the catch
  // at 2 s. The clock now stands at 4.1 s, so the one call left is Fish3GetTrue, due at 6 s.
  EXPECT_EQ(f.events.lines,
            (std::vector<std::string>{"call HookGetFalse 4", "call Fish3GetTrue 4", "call HookGetTrue 0.1"}));
  EXPECT_EQ(f.calls.pending.size(), 1u);
  // The click went to the control holder's instance, but the contact reached the hook's, and that
  // one queues the return.
  EXPECT_EQ(f.calls.pending.front().script, &scene(hook)) << "the hook's own instance brings the fish back";
}

TEST_F(FishingTest, EachFishIsCaughtByItsOwnNumber) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE("fish" + std::to_string(n));
    FishingPond t;
    t.cast();
    t.hookTouches(n);
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(t.fish(k).activeSelf(), k != n) << "fish" << k;
      EXPECT_EQ(t.onHook(k).activeSelf(), k == n) << "Fish" << k;
    }
    EXPECT_EQ(t.f.events.lines.back(), "call Fish" + std::to_string(n) + "GetTrue 4");
    t.f.calls.advance(3.99f);
    EXPECT_FALSE(t.fish(n).activeSelf());
    EXPECT_FALSE(t.hook.collider()->enabled());
    // Cast and catch began together, so this same moment also switches the hook off. activeSelf
    // and enabled read an object's own flags, which stay true under a switched-off hook.
    t.f.calls.advance(0.01f);
    EXPECT_TRUE(t.fish(n).activeSelf()) << "back in the water 4 s after the catch";
    EXPECT_TRUE(t.onHook(n).activeSelf()) << "while the caught one still hangs on the hook";
    EXPECT_TRUE(t.hook.collider()->enabled());
    EXPECT_FALSE(t.btn.button()->enabled());
  }
}

TEST_F(FishingTest, TheFirstFishTouchedIsTheOnlyOneCaughtInACast) {
  cast();
  f.calls.advance(3.9f);
  hookTouches(3);
  // The helper drops this contact, because the first catch switched the collider off at 3.9 s.
  hookTouches(5);
  EXPECT_FALSE(fish(3).activeSelf());
  EXPECT_TRUE(onHook(3).activeSelf());
  EXPECT_TRUE(fish(5).activeSelf()) << "the hook's collider was already off";
  EXPECT_FALSE(onHook(5).activeSelf());
  // The collider comes back only after the cast has ended, 4 s after the catch.
  f.calls.advance(3.99f);
  // At 3.9 + 3.99 = 7.89 s the hook has been back since 4.1 s, but the collider waits until 7.9 s.
  EXPECT_TRUE(hook.activeSelf());
  EXPECT_FALSE(hook.collider()->enabled());
  f.calls.advance(0.01f);
  EXPECT_TRUE(hook.collider()->enabled());
}

// Once the fish is in the bucket the next cast starts at once; the hook catches again
// as soon as the first catch's 4 s are over, in the middle of that cast.
TEST_F(FishingTest, ACastRightAfterTheBucketCatchesOnceTheColliderIsBack) {
  cast();
  f.calls.advance(3.9f);
  hookTouches(3);
  f.calls.advance(0.2f);
  intoBucket(3);
  ASSERT_TRUE(usable());
  // This cast starts at 4.1 s and ends at 8.1 s. The collider is back at 7.9 s, which leaves 0.2 s
  // in which it can still catch.
  cast();
  f.calls.advance(3.5f);
  hookTouches(5);
  EXPECT_FALSE(onHook(5).activeSelf()) << "7.6 s: still 4 s from the first catch";
  f.calls.advance(0.3f);
  EXPECT_TRUE(hook.animator()->enabled()) << "7.9 s: the second cast runs on";
  hookTouches(5);
  EXPECT_TRUE(onHook(5).activeSelf());
  EXPECT_FALSE(usable());
}

TEST_F(FishingTest, TheButtonStaysUnusableUntilTheBucket) {
  cast();
  hookTouches(6);
  f.calls.advance(4.1f);
  EXPECT_TRUE(btn.activeSelf()) << "shown again by HookGetTrue";
  EXPECT_FALSE(btn.button()->enabled());
  f.calls.advance(30.0f);
  EXPECT_FALSE(btn.button()->enabled());
  touch(onHook(6), "hook");
  touch(onHook(6), "fish6");
  EXPECT_FALSE(btn.button()->enabled()) << "only the bucket frees the button";
  intoBucket(6);
  EXPECT_TRUE(usable());
  EXPECT_FALSE(onHook(6).activeSelf());
}

TEST_F(FishingTest, TheBucketReachedDuringTheCastFreesTheButtonForHookGetTrue) {
  cast();
  f.calls.advance(1.0f);
  hookTouches(2);
  f.calls.advance(1.0f);
  // The bucket enables the button component at 2 s, but the object stays hidden until HookGetTrue
  // at 4.1 s; usable needs both.
  intoBucket(2);
  EXPECT_TRUE(btn.button()->enabled());
  EXPECT_FALSE(btn.activeSelf()) << "still hidden by the cast";
  f.calls.advance(2.1f);
  EXPECT_TRUE(usable());
  EXPECT_FALSE(onHook(2).activeSelf());
}

// A catch in the first tenth of a cast brings its fish back while the hook is off.
TEST_F(FishingTest, TheFishComesBackWhileTheHookIsSwitchedOff) {
  cast();
  // A catch at 0.05 s brings its fish back at 4.05 s, inside the gap from 4 s to 4.1 s in which
  // the hook is off.
  f.calls.advance(0.05f);
  hookTouches(4);
  f.calls.advance(4.0f);
  EXPECT_FALSE(hook.activeSelf());
  EXPECT_TRUE(fish(4).activeSelf());
  EXPECT_TRUE(hook.collider()->enabled());
  f.calls.advance(0.05f);
  EXPECT_TRUE(hook.activeSelf());
  EXPECT_TRUE(onHook(4).activeSelf());
}

TEST_F(FishingTest, OnlyTheHookCatchesAndOnlyFishOneToSeven) {
  cast();
  for (int n = 1; n <= 7; ++n) {
    // Called directly and not through hookTouches, so the helper's own collider and active checks
    // cannot hide a wrong catch. The control holder carries a FishScene too, and its instance must
    // refuse a contact that the hook's would accept.
    scene(controls).onContact(fish(n));
    caught(onHook(1)).onContact(fish(n));
  }
  for (const char* name : {"Fish3", "fish0", "fish8", "fish 3", "fish", "bucket", "hook", "fish31"}) {
    GameObject& other = f.object(name, &root);
    scene(hook).onContact(other);
  }
  for (int k = 1; k <= 7; ++k) {
    EXPECT_TRUE(fish(k).activeSelf()) << "fish" << k;
    EXPECT_FALSE(onHook(k).activeSelf()) << "Fish" << k;
  }
  EXPECT_TRUE(hook.collider()->enabled());
  EXPECT_TRUE(btn.button()->enabled());
  // A catch would have added its own GetTrue call, so this single line shows that none began.
  EXPECT_EQ(f.events.lines, std::vector<std::string>{"call HookGetFalse 4"});
}

// Every press casts: the handler reads no control name.
TEST_F(FishingTest, EveryPressCastsWhateverTheSelectedName) {
  // In the handler of the shared controls this name would open the popup.
  f.press("setting");
  cast();
  EXPECT_TRUE(hook.animator()->enabled());
  EXPECT_FALSE(shared.popup.activeSelf()) << "the fishing press is no control press";
}

}  // namespace
}  // namespace farm::testing
