/*
 * Plays the farm map's script on objects built in code and checks its toys, which run an animator
 * until a delayed end method, its trips, which cover the map and load a scene later, and its
 * ambient sounds and back key. FarmMap owns a fixture, the objects and the wired script, so
 * table-driven tests build a fresh map per row and no delayed call carries over. Timed tests
 * advance the clock to either side of a due time.
 */
#include "shell/selection_scene.h"

#include <gtest/gtest.h>

#include <optional>

#include "shell/shell_fixture.h"

namespace farm {
namespace {

using testing::ShellFixture;

// The farm map built in code: every array element on its own object.
struct FarmMap {
  ShellFixture f;
  GameObject& root = f.object("root");
  std::vector<GameObject*> trees, leaves, bursts;
  GameObject& well = f.object("well", &root);
  GameObject& layer = f.object("layer", &root);
  GameObject& birds = f.object("birds", &root);
  GameObject& brook = f.object("brook", &root);
  GameObject& holder = f.object("holder", &root);
  SelectionScene& script = f.attach<SelectionScene>(holder, selectionSceneClass());

  // Fills the script's arrays in index order, so tree1 is element 0 and the toy table can name
  // elements by number. The counts of 3, 8 and 7 cover that table's highest indexes of 2, 7 and 6.
  FarmMap() {
    std::vector<Animator*> treeAnimators, leafAnimators;
    std::vector<ParticleEmitter*> emitters;
    for (int i = 0; i < 3; ++i) {
      trees.push_back(&f.object("tree" + std::to_string(i + 1), &root));
      treeAnimators.push_back(&trees.back()->addAnimator());
    }
    for (int i = 0; i < 8; ++i) {
      leaves.push_back(&f.object("leaf object " + std::to_string(i), &root));
      leafAnimators.push_back(&leaves.back()->addAnimator());
    }
    for (int i = 0; i < 7; ++i) {
      bursts.push_back(&f.object("burst" + std::to_string(i), &root));
      emitters.push_back(&bursts.back()->addParticles());
    }
    well.addButton();
    layer.setActive(false);
    script.tree = treeAnimators;
    script.leaf = leafAnimators;
    script.particle = emitters;
    script.well = well.button();
    script.layer = &layer;
    script.sound1 = &birds.addAudio();
    script.sound2 = &brook.addAudio();
  }

  std::vector<bool> treesOn() const { return animatorsOn(trees); }
  std::vector<bool> leavesOn() const { return animatorsOn(leaves); }
  std::vector<int> burstCounts() const {
    std::vector<int> out;
    for (auto* o : bursts) out.push_back(o->particles()->timesPlayed());
    return out;
  }
  // The objects passed in must already have an animator, since the pointer is used unchecked.
  static std::vector<bool> animatorsOn(const std::vector<GameObject*>& objects) {
    std::vector<bool> out;
    for (auto* o : objects) out.push_back(o->animator()->enabled());
    return out;
  }
  void press(const char* button) {
    f.press(button);
    script.OnbtnClick();
  }
};

// Inheriting FarmMap gives single-map tests its members by plain name and a new map per test.
struct SelectionSceneTest : ::testing::Test, FarmMap {};

// An empty optional means the toy has no such part: leaf5 runs leaf element 4 but has no burst.
struct ToyCase {
  const char* button;
  std::optional<int> tree;   // element of `tree` it runs
  std::optional<int> leaf;   // element of `leaf` it runs
  std::optional<int> burst;  // element of `particle` it plays
  const char* endMethod;
  float endDelay;
};

// Burst numbers run on from the trees to the leaves, so leaf1 runs leaf element 0 but plays burst
// 3. crow scare and well btn use leaf elements 6 and 7.
const ToyCase kToyCases[] = {
    {"tree1", 0, {}, 0, "Animation1GetFalse", 0.4f},      {"tree2", 1, {}, 1, "Animation2GetFalse", 0.4f},
    {"tree3", 2, {}, 2, "Animation3GetFalse", 0.4f},      {"leaf1", {}, 0, 3, "Animation4GetFalse", 0.4f},
    {"leaf2", {}, 1, 4, "Animation5GetFalse", 0.4f},      {"leaf3", {}, 2, 5, "Animation6GetFalse", 0.4f},
    {"leaf4", {}, 3, 6, "Animation7GetFalse", 0.4f},      {"leaf5", {}, 4, {}, "Animation8GetFalse", 0.4f},
    {"leaf6", {}, 5, {}, "Animation9GetFalse", 0.4f},     {"crow scare", {}, 6, {}, "Animation10GetFalse", 0.4f},
    {"well btn", {}, 7, {}, "Animation11GetFalse", 8.0f},
};

TEST_F(SelectionSceneTest, EachToyRunsItsOwnAnimatorAndBurstUntilItsEndMethod) {
  for (const ToyCase& c : kToyCases) {
    FarmMap t;  // a fresh map per toy
    t.press(c.button);
    // Expectations start all off and gain one animator and at most one burst, so a toy that also
    // stirs its neighbour fails.
    std::vector<bool> trees(3, false), leaves(8, false);
    std::vector<int> bursts(7, 0);
    if (c.tree) trees[*c.tree] = true;
    if (c.leaf) leaves[*c.leaf] = true;
    if (c.burst) bursts[*c.burst] = 1;
    EXPECT_EQ(t.treesOn(), trees) << c.button;
    EXPECT_EQ(t.leavesOn(), leaves) << c.button;
    EXPECT_EQ(t.burstCounts(), bursts) << c.button;
    // The table holds just two delays, so the recorded text is picked by comparing with 8, which a
    // float represents exactly.
    EXPECT_EQ(t.f.takeEvents(),
              std::vector<std::string>{"call " + std::string(c.endMethod) + " " + (c.endDelay == 8.0f ? "8" : "0.4")})
        << c.button;
    EXPECT_FALSE(t.layer.activeSelf()) << c.button << " is a toy, not a trip";

    // A 0.4 s toy is checked at 0.39 s and 0.41 s, the well at 7.99 s and 8.01 s.
    t.f.advance(c.endDelay - 0.01f);
    EXPECT_EQ(t.treesOn(), trees) << c.button << " still runs just before its end";
    EXPECT_EQ(t.leavesOn(), leaves) << c.button << " still runs just before its end";
    t.f.advance(0.02f);
    EXPECT_EQ(t.treesOn(), std::vector<bool>(3, false)) << c.button << " stops at " << c.endDelay << " s";
    EXPECT_EQ(t.leavesOn(), std::vector<bool>(8, false)) << c.button << " stops at " << c.endDelay << " s";
  }
}

TEST_F(SelectionSceneTest, OnlyTheWellLocksItsButtonForItsEightSeconds) {
  for (const ToyCase& c : kToyCases) {
    FarmMap t;
    t.press(c.button);
    const bool isWell = std::string(c.button) == "well btn";
    // The other toys are watched over the same eight seconds, in case a later end method touches
    // the well's button.
    EXPECT_EQ(t.well.button()->enabled(), !isWell) << c.button;
    t.f.advance(7.99f);
    EXPECT_EQ(t.well.button()->enabled(), !isWell) << c.button << " at 7.99 s";
    t.f.advance(0.02f);
    EXPECT_TRUE(t.well.button()->enabled()) << c.button << " at 8.01 s";
  }
}

// A new press doesn't postpone the earlier end. Presses at 0 and 0.2 s give ends at 0.4 and 0.6 s,
// so the check at 0.41 s finds the shake stopped and the one at 0.61 s finds it still off.
TEST_F(SelectionSceneTest, ASecondPressBurstsAgainButTheFirstEndStillStopsTheShake) {
  press("tree1");
  f.advance(0.2f);
  press("tree1");
  EXPECT_EQ(bursts[0]->particles()->timesPlayed(), 2);
  f.advance(0.21f);
  EXPECT_FALSE(trees[0]->animator()->enabled()) << "off 0.4 s after the first press";
  f.advance(0.2f);
  EXPECT_FALSE(trees[0]->animator()->enabled()) << "the second end finds it already off";
}

struct TripCase {
  const char* button;
  const char* method;
  const char* scene;
  bool advert;  // ShowInterstitialChain at the press
};

// home alone also asks for an advert, at the press and not at the load.
const TripCase kTripCases[] = {
    {"fish scene", "Scenefish", "FishingScene", false}, {"horse scene", "SceneHorse", "HorseScene", false},
    {"cow scene", "SceneCow", "CowScene", false},       {"sheep scene", "SceneSheep", "SheepScene", false},
    {"hen scene", "SceneHen", "HenScene", false},       {"farm scene", "ScenePLant", "PLantScene", false},
    {"home", "SceneMAIN", "MAINSCENE", true},
};

TEST_F(SelectionSceneTest, EachTripCoversTheMapAndLoadsItsSceneTwoSecondsLater) {
  for (const TripCase& c : kTripCases) {
    FarmMap t;
    t.press(c.button);
    EXPECT_TRUE(t.layer.activeSelf()) << c.button << ": cover on at the press";
    std::vector<std::string> atPress{"call " + std::string(c.method) + " 2"};
    if (c.advert) atPress.push_back("advert ShowInterstitialChain");
    EXPECT_EQ(t.f.takeEvents(), atPress) << c.button;
    EXPECT_EQ(t.treesOn(), std::vector<bool>(3, false)) << c.button;
    EXPECT_EQ(t.leavesOn(), std::vector<bool>(8, false)) << c.button;

    t.f.advance(1.99f);
    EXPECT_TRUE(t.f.takeEvents().empty()) << c.button << ": no load before 2 s";
    t.f.advance(0.02f);
    EXPECT_EQ(t.f.takeEvents(), std::vector<std::string>{"load " + std::string(c.scene)}) << c.button;
  }
}

TEST_F(SelectionSceneTest, NamesOfNoMapButtonDoNothing) {
  // Includes near misses: different case in Tree1, one past the last leaf button in leaf7, and
  // well without btn. reload and setting are buttons of the activity controls, not of the map.
  for (const char* name : {"", "Tree1", "leaf7", "well", "reload", "setting", "fish"}) {
    press(name);
    EXPECT_TRUE(f.takeEvents().empty()) << name;
    EXPECT_FALSE(layer.activeSelf()) << name;
    EXPECT_EQ(treesOn(), std::vector<bool>(3, false)) << name;
    EXPECT_EQ(leavesOn(), std::vector<bool>(8, false)) << name;
    EXPECT_EQ(burstCounts(), std::vector<int>(7, 0)) << name;
    EXPECT_TRUE(well.button()->enabled()) << name;
  }
}

// start asks for a single call, and the sounds then follow one another: sound1 at 5, 35 and 65 s,
// sound2 at 20 and 50 s. One sound alone therefore repeats every 30 s.
TEST_F(SelectionSceneTest, AmbientSoundsTakeTurnsEveryFifteenSecondsFromFive) {
  script.start();
  EXPECT_EQ(f.takeEvents(), std::vector<std::string>{"call Sound1GEtTrue 5"});
  struct Step {
    float until;
    int birds, brook;
  };
  const Step steps[] = {{4.99f, 0, 0},  {5.01f, 1, 0},  {19.99f, 1, 0}, {20.01f, 1, 1},
                        {35.01f, 2, 1}, {49.99f, 2, 1}, {50.01f, 2, 2}, {65.01f, 3, 2}};
  for (const Step& s : steps) {
    // Step times are absolute, so the clock moves by the difference, such as 0.02 s from 4.99 to
    // 5.01 s.
    f.advance(s.until - f.now());
    EXPECT_EQ(birds.audio()->timesPlayed(), s.birds) << "sound1 plays by " << s.until << " s";
    EXPECT_EQ(brook.audio()->timesPlayed(), s.brook) << "sound2 plays by " << s.until << " s";
  }
}

TEST_F(SelectionSceneTest, BackKeyLoadsTheTitleEveryFrameOnlyOnAndroid) {
  struct Case {
    bool android, held;
    int loads;
  };
  for (const Case& c : {Case{true, true, 3}, Case{true, false, 0}, Case{false, true, 0}}) {
    f.input.android = c.android;
    f.input.backKey = c.held;
    // A held key asks for the load again in each update, so three frames give three events.
    for (int frame = 0; frame < 3; ++frame) script.update();
    EXPECT_EQ(f.takeEvents(), std::vector<std::string>(c.loads, "load MAINSCENE"))
        << "android " << c.android << ", held " << c.held << ": no cover, no advert";
    EXPECT_FALSE(layer.activeSelf());
  }
}

}  // namespace
}  // namespace farm
