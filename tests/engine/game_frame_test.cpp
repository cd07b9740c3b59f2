/*
 * Checks what one call of Game::frame() does and in which order, using small scenes whose scripts
 * write into a shared journal. A frame first carries out a pending scene load, then runs
 * outstanding starts, then updates, then delayed calls that are due. The tests pin that order
 * down, along with what a failed load leaves behind, who hears of contacts, and how a fault in one
 * handler is kept from the others. The last part compares physics at two frame rates.
 */
#include "engine_fixture.h"
#include "engine/data/scene_data_error.h"

namespace farm::testing {
namespace {

class SceneLoading : public EngineTest {
 protected:
  // Only registers the scenes that tests switch to. Each test adds its own "A", and may replace
  // these, before it starts the game.
  void SetUp() override {
    provider.builders["B"] = [](SceneBuild& b) { b.script(b.object("b")); };
    provider.builders["C"] = [](SceneBuild& b) { b.script(b.object("c")); };
  }
};

// The journal gives the order inside a frame: all starts, then updates in order of creation, then
// the call delayed by zero seconds. The request changes nothing in that frame; it stays in
// pendingLoad() until the next one, which loads B and runs its start and update at once.
TEST_F(SceneLoading, TakesEffectAfterTheRestOfTheFrame) {
  provider.builders["A"] = [](SceneBuild& b) {
    Probe& first = b.script(b.object("first"));
    first.onUpdate = [](Probe& p) {
      p.load("B");
      p.note("after load request");
    };
    first.onStart = [](Probe& p) { p.later("Ping", 0.0f); };
    b.script(b.object("second"));
  };
  boot("A");
  game->frame(kFrame);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:start", "second:start", "first:update",
                                                     "first:after load request", "second:update", "first:Ping"}));
  EXPECT_EQ(game->scene().name(), "A");
  EXPECT_EQ(game->pendingLoad(), std::optional<std::string>("B"));
  journal.clear();
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "B");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"b:start", "b:update"}));
}

TEST_F(SceneLoading, PointerEventsQueuedBeforeTheLoadGoToTheNewScene) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")).onUpdate = [](Probe& p) { p.load("B"); }; };
  provider.builders["B"] = [](SceneBuild& b) { b.dragScript(b.picture("prop", {0, 0}, {20, 20})); };
  boot("A");
  game->frame(kFrame);
  // Queued while A is still the current scene but B is already pending. (960, 540) is the screen
  // position of the world origin, where B has its prop, and 30 px is past the drag threshold. The
  // next frame must load and start B before it hands out these events.
  game->pointerDown({960, 540});
  game->pointerMove({990, 540});
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "B");
  EXPECT_EQ(journal.count("prop:drag"), 1) << "after its start, in the same frame";
  EXPECT_EQ(journal.count("prop:start"), 1);
}

TEST_F(SceneLoading, LastRequestInAFrameWins) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("a")).onUpdate = [](Probe& p) {
      p.load("B");
      p.load("C");
    };
  };
  boot("A");
  frames(2);
  EXPECT_EQ(game->scene().name(), "C");
  // The overwritten request leaves no trace: B is not even asked of the provider.
  EXPECT_EQ(provider.loads, (std::vector<std::string>{"A", "C"}));
}

// The pending name has to be taken out before the new scene's starts run. If it were cleared after
// them, the request for C made by B's start would be lost with it.
TEST_F(SceneLoading, RequestDuringTheLoadFrameIsForTheNextFrame) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")).onUpdate = [](Probe& p) { p.load("B"); }; };
  provider.builders["B"] = [](SceneBuild& b) { b.script(b.object("b")).onStart = [](Probe& p) { p.load("C"); }; };
  boot("A");
  game->frame(kFrame);  // asks for B
  game->frame(kFrame);  // loads B; B's start asks for C
  EXPECT_EQ(game->scene().name(), "B");
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "C");
}

TEST_F(SceneLoading, TimeRestartsWithTheScene) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  boot("A");
  run(1.0f);
  EXPECT_NEAR(game->time(), 1.0f, 1e-3f);
  game->platform().scenes.loadScene("B");
  game->frame(kFrame);
  // Exactly zero and not one frame's length: the frame that loads a scene does not add its own
  // time to the new scene's clock.
  EXPECT_EQ(game->time(), 0.0f);
}

// A failed load must not reach the caller of frame() or leave the game without a scene. The old
// scene is given up only once the new one has been built, and the failure becomes a single log
// entry.
TEST_F(SceneLoading, BrokenSceneKeepsTheOldOneAndLogs) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  boot("A");
  game->platform().scenes.loadScene("Missing");
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "A");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("'Missing'"), std::string::npos) << log[0];
}

TEST_F(SceneLoading, ABrokenFileMidGameLogsEveryFault) {
  // Stands in front of the fixture's provider and fails for one name only, so that "A" loads as
  // usual. The game is built by hand below because it has to be given this provider.
  struct Broken : SceneProvider {
    SceneProvider& inner;
    explicit Broken(SceneProvider& p) : inner(p) {}
    std::unique_ptr<Scene> load(std::string_view name, Platform& platform) override {
      if (name != "Broken") return inner.load(name, platform);
      // The faults carry a file, an object, a field and a message. The second has an empty field,
      // and the expected text drops the whole "field" part for it instead of printing empty
      // quotes.
      throw SceneDataError({{"data/scenes/Broken.json", "root/a", "pipe", "no object 'x'"},
                            {"data/scenes/Broken.json", "root/b", "", "unknown key 'imag'"}});
    }
  } broken(provider);
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  game = std::make_unique<Game>(broken, ads, system, GameOptions{}, [this](const std::string& l) { log.push_back(l); });
  game->start("A");
  game->platform().scenes.loadScene("Broken");
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "A");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "scene 'Broken' failed to load, staying in 'A': 2 fault(s)\n"
            "  data/scenes/Broken.json: root/a: field 'pipe': no object 'x'\n"
            "  data/scenes/Broken.json: root/b: unknown key 'imag'");
}

TEST_F(SceneLoading, OldSceneSoundsStopBeforeTheNewSceneIsBuilt) {
  // Plays both roles in one object so that audio updates and scene announcements land in a single
  // ordered list.
  struct Audio : AudioOutput, PresentationListener {
    std::vector<std::string> calls;
    void update(Scene& s, float) override { calls.push_back("update " + s.name()); }
    void sceneShown(const Scene& s) override { calls.push_back("shown " + s.name()); }
  } audio;
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  boot("A");
  // Attached after the boot, so A's own announcement is not in the list. In the frame that loads
  // B, the old scene gets no further update, and B is announced before its first one.
  game->setAudioOutput(&audio);
  game->addListener(audio);
  game->frame(kFrame);
  game->platform().scenes.loadScene("B");
  game->frame(kFrame);
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"update A", "shown B", "update B"}));
}

TEST_F(SceneLoading, EachSceneThatComesIsAnnouncedOnce) {
  struct Listener : PresentationListener {
    std::vector<std::string> shown;
    void sceneShown(const Scene& s) override { shown.push_back(s.name()); }
  } listener;
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  provider.builders["B"] = [](SceneBuild& b) { b.script(b.object("b")); };
  // Built by hand instead of through boot(), so the listener can be added before start() and hears
  // of the first scene too.
  game = std::make_unique<Game>(provider, ads, system, GameOptions{},
                                [this](const std::string& l) { log.push_back(l); });
  game->addListener(listener);
  game->start("A");
  game->frame(kFrame);
  game->platform().scenes.loadScene("B");
  game->frame(kFrame);
  game->platform().scenes.loadScene("Missing");  // stays in B
  game->frame(kFrame);
  game->platform().scenes.loadScene("B");  // the same again: a new scene all the same
  game->frame(kFrame);
  EXPECT_EQ(listener.shown, (std::vector<std::string>{"A", "B", "B"}));
}

class StartHandlers : public EngineTest {};

// A script under an inactive parent is not started, however long the game runs. Once the parent is
// switched on, the next frame gives it its start and its first update together, and later frames
// must not start it again.
TEST_F(StartHandlers, ObjectSwitchedOnLaterStartsWhenFirstActive) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& parent = b.object("parent");
    parent.setActive(false);
    b.script(b.object("child", &parent));
  };
  boot("A");
  run(0.3f);
  EXPECT_EQ(journal.count("child:start"), 0);
  find("parent").setActive(true);
  game->frame(kFrame);
  EXPECT_EQ(journal.count("child:start"), 1);
  EXPECT_EQ(journal.count("child:update"), 1);
  frames(3);
  EXPECT_EQ(journal.count("child:start"), 1) << "start runs once";
}

// Starts run before updates, so a script enabled during the updates has missed that frame's start
// and has to wait. In the following frame it gets both, in that order.
TEST_F(StartHandlers, EnablingAScriptStartsItNextFrameAndOnlyThenUpdates) {
  provider.builders["A"] = [](SceneBuild& b) {
    Probe& off = b.script(b.object("off"));
    off.setEnabled(false);
    b.script(b.object("switch")).onUpdate = [&off](Probe&) { off.setEnabled(true); };
  };
  boot("A");
  game->frame(kFrame);
  EXPECT_EQ(journal.count("off:start"), 0);
  EXPECT_EQ(journal.count("off:update"), 0) << "no update before its start";
  game->frame(kFrame);
  EXPECT_EQ(journal.count("off:start"), 1);
  EXPECT_EQ(journal.count("off:update"), 1);
}

class Handlers : public EngineTest {};

// Both scripts switch themselves off in their start, which comes before the updates of the same
// frame. Their count of zero means that the state is checked right before updating, not once at
// the beginning of the frame.
TEST_F(Handlers, DisabledOrSwitchedOffScriptsGetNoUpdates) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("on"));
    b.script(b.object("disabled")).onStart = [](Probe& p) { p.setEnabled(false); };
    b.script(b.object("switched off")).onStart = [](Probe& p) { p.gameObject().setActive(false); };
  };
  boot("A");
  frames(3);
  EXPECT_EQ(journal.count("on:update"), 3);
  EXPECT_EQ(journal.count("disabled:update"), 0);
  EXPECT_EQ(journal.count("switched off:update"), 0);
}

// Unlike updates, contacts ignore both switches: the object is inactive and one of its two scripts
// is disabled, yet both note the contact.
TEST_F(Handlers, ContactsReachEveryScriptEnabledOrNotActiveOrNot) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& self = b.object("self");
    b.script(self);
    b.script(self).setEnabled(false);
    b.object("other");
  };
  boot("A");
  find("self").setActive(false);
  game->deliverContact(find("self"), find("other"));
  EXPECT_EQ(journal.count("self:contact other"), 2);
}

// The same through the physics step: a prop whose script a rule switched off (held in
// place) still hears of what it touches, and so does a disabled script on the other side.
TEST_F(Handlers, ContactsThroughPhysicsReachDisabledScripts) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& prop = b.object("prop");
    prop.setLocalPosition({-40.0f, 0.0f, 0.0f});
    prop.addCollider().size = {10, 10};
    prop.addBody().setGravityScale(0.0f);
    b.script(prop).onStart = [](Probe& p) { p.setEnabled(false); };
    GameObject& target = b.object("target");
    target.setLocalPosition({40.0f, 0.0f, 0.0f});
    target.addCollider().size = {10, 10};
    b.script(target).onStart = [](Probe& p) { p.setEnabled(false); };
  };
  boot("A");
  frames(2);
  ASSERT_FALSE(find("prop").script<Probe>()->enabled());
  EXPECT_EQ(journal.count("prop:contact target"), 0) << "apart, nothing touches";
  // Prop and target are 80 units apart at first, centre to centre. At x = 36 the prop covers 31 to
  // 41 and the target 35 to 45, so the contact begins in the next frame's step.
  find("prop").setPosition({36.0f, 0.0f, 0.0f});  // a script's move, synced into the body
  frames(1);
  EXPECT_EQ(journal.count("prop:contact target"), 1);
  EXPECT_EQ(journal.count("target:contact prop"), 1);
  EXPECT_EQ(journal.count("prop:update"), 0) << "still disabled: no updates, only the contact";
}

// A hook that switches its collider off at its first catch touches no second fish
// whose contact began in the same step, and neither does that fish hear of it.
TEST_F(Handlers, AColliderSwitchedOffByAContactMakesNoMoreContactsThatStep) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& hook = b.object("hook");
    hook.addCollider().size = {10, 10};
    hook.addBody().setGravityScale(0.0f);
    b.script(hook).onContactStep = [](Probe& p, GameObject&) { p.gameObject().collider()->setEnabled(false); };
    for (const char* name : {"fish3", "fish5"}) {
      GameObject& fish = b.object(name);
      // The fifth character of the name picks the side. At -3 and 3, with boxes 10 wide, both fish
      // overlap the hook from the start, so both contacts begin in the same step.
      fish.setLocalPosition({name[4] == '3' ? -3.0f : 3.0f, 0.0f, 0.0f});
      fish.addCollider().size = {10, 10};
      b.script(fish);
    }
  };
  boot("A");
  frames(2);
  const int hooked3 = journal.count("hook:contact fish3");
  const int hooked5 = journal.count("hook:contact fish5");
  // Which fish comes first is left open, so only the sum is fixed. Each fish must then agree with
  // the hook about its own contact: the two sides hear of it together or not at all.
  EXPECT_EQ(hooked3 + hooked5, 1) << "one catch: the collider was off for the second contact";
  EXPECT_EQ(journal.count("fish3:contact hook"), hooked3);
  EXPECT_EQ(journal.count("fish5:contact hook"), hooked5);
}

// A contact is delivered to its first argument. The third call names the boat only as the other
// party, so it must not play again, and the pond's sound lacks the mark and stays silent.
TEST_F(Handlers, ASoundMarkedForContactsPlaysWhenAContactOfItsObjectBegins) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.object("boat").addAudio().playOnContact = true;
    b.object("pond").addAudio();
    b.object("character1");
  };
  boot("A");
  game->deliverContact(find("boat"), find("character1"));
  game->deliverContact(find("pond"), find("character1"));
  game->deliverContact(find("character1"), find("boat"));
  EXPECT_EQ(find("boat").audio()->timesPlayed(), 1) << "its own contact, not the other party's";
  EXPECT_EQ(find("pond").audio()->timesPlayed(), 0);
}

// Using the unset reference ends only that handler. The log entry names the script type, the
// object, the field and the handler, which is enough to find the missing entry in the scene.
TEST_F(Handlers, EmptyReferenceLogsAndTheNextHandlerStillRuns) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("first")).onUpdate = [](Probe& p) { p.target->setActive(false); };
    b.script(b.object("second"));
  };
  boot("A");
  game->frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"Probe on 'first': field 'target' is empty (in update)"}));
  EXPECT_EQ(journal.count("second:update"), 1);
  game->frame(kFrame);
  EXPECT_EQ(journal.count("second:update"), 2) << "the game goes on";
}

// An ordinary standard exception is treated the same way, with its own text in the entry where an
// empty reference names its field.
TEST_F(Handlers, OtherFaultsLogAndTheGameGoesOn) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("first")).onUpdate = [](Probe&) { throw std::out_of_range("index 9"); };
    b.script(b.object("second"));
  };
  boot("A");
  game->frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"Probe on 'first': index 9 (in update)"}));
  EXPECT_EQ(journal.count("second:update"), 1);
}

// The unknown name is reported at the first call only, so a binding that fires often cannot fill
// the log. A known method on the same script still runs afterwards.
TEST_F(Handlers, UnknownMethodRunsNothingAndLogsOnce) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  boot("A");
  Script& s = *find("a").scripts().front();
  game->callMethod(s, "Missing");
  game->callMethod(s, "Missing");
  game->callMethod(s, "Ping");
  EXPECT_EQ(log, (std::vector<std::string>{"Probe has no method 'Missing'"}));
  EXPECT_EQ(journal.count("a:Ping"), 1);
}

TEST_F(Handlers, BackKeyAndPlatformAsScriptsSeeThem) {
  provider.builders["A"] = [](SceneBuild& b) { b.script(b.object("a")); };
  GameOptions options;
  options.android = true;
  boot("A", options);
  // Held by reference, so the checks below show that changes made through the game reach an Input
  // that a script already uses.
  Input& input = game->platform().input;
  EXPECT_TRUE(input.isAndroid());
  EXPECT_FALSE(input.backKeyHeld());
  game->setBackKey(true);
  EXPECT_TRUE(input.backKeyHeld());
  game->setAndroid(false);
  EXPECT_FALSE(input.isAndroid());
  EXPECT_EQ(game->platform().scenes.currentScene(), "A");
}

class PhysicsSteps : public EngineTest {
 protected:
  // The height of a falling crate after every `every`-th of `n` frames of `dt`.
  std::vector<float> fall(float dt, int n, int every) {
    provider.builders["A"] = [](SceneBuild& b) {
      GameObject& crate = b.object("crate");
      crate.addCollider().size = {10, 10};
      crate.addBody();
    };
    boot("A");
    std::vector<float> heights;
    for (int i = 1; i <= n; ++i) {
      game->frame(dt);
      if (i % every == 0) heights.push_back(find("crate").position().y);
    }
    return heights;
  }
};

// On a 90 Hz screen three frames are two physics steps, every time: summed in floats they fall a
// hair short, and the crate would fall by fits, one step behind.
TEST_F(PhysicsSteps, FramesThatAddUpToStepsTakeThemEvenly) {
  // Two frames at 60 Hz and three at 90 Hz both last 1/30 s, so the samples are taken at equal
  // times, 30 in each list. The heights are compared exactly: a single step taken one frame late
  // would make an entry differ.
  const std::vector<float> at60 = fall(1.0f / 60.0f, 60, 2);
  const std::vector<float> at90 = fall(1.0f / 90.0f, 90, 3);
  // A fatal check, since front() and back() need a list that is not empty.
  ASSERT_EQ(at60.size(), 30u);
  EXPECT_LT(at60.back(), at60.front()) << "the crate falls";
  EXPECT_EQ(at90, at60);
}

}  // namespace
}  // namespace farm::testing
