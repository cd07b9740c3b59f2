#include "engine_fixture.h"

namespace farm::testing {
namespace {

class DelayedCalls : public EngineTest {
 protected:
  // One object "a" with a probe whose start handler runs `onStart`.
  void bootWith(const std::function<void(Probe&)>& onStart, const std::function<void(SceneBuild&, Probe&)>& more = {}) {
    provider.builders["A"] = [=](SceneBuild& b) {
      Probe& p = b.script(b.object("a"));
      p.onStart = onStart;
      if (more) more(b, p);
    };
    boot("A");
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& l : journal.lines)
      if (l.find("Ping") != std::string::npos || l.find("Pong") != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(DelayedCalls, RunByDueTimeThenRequestOrder) {
  bootWith([](Probe& p) {
    p.later("Pong", 0.5f);
    p.later("Ping", 0.2f);
    p.later("Ping", 0.5f);  // same due time as the first Pong: after it
  });
  run(1.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:Ping", "a:Pong", "a:Ping"}));
}

TEST_F(DelayedCalls, RunAfterTheirDelayNotBefore) {
  bootWith([](Probe& p) { p.later("Ping", 2.0f); });
  game->frame(kFrame);  // the request, from the start handler
  run(1.9f);
  EXPECT_EQ(journal.count("a:Ping"), 0) << "ran before its 2 s were up";
  run(0.1f);  // 2 s of 1/60 frames: float sums must not push it a frame late
  EXPECT_EQ(journal.count("a:Ping"), 1);
}

// The farm map's ambient sounds chain 15 s calls from 5 s on; a float clock had the one due at
// 20 s run a frame late.
TEST_F(DelayedCalls, ChainedCallsStayExactToTheFrameOverALongVisit) {
  bootWith([](Probe& p) {
    p.later("Ping", 5.0f);
    p.onPing = [](Probe& self) { self.later("Pong", 15.0f); };
  });
  game->frame(kFrame);  // frame 1: the request, from the start handler
  frames(1199);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:Ping"})) << "Pong before its 15 s were up";
  frames(1);  // frame 1201: 20 s after the request
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:Ping", "a:Pong"}));
}

// Screens of 50, 90, 100 or 165 frames a second give frame times a float stores a hair short:
// summed, they would reach a due time a frame late.
struct FrameRateCase {
  float hz;
  float delay;
  int frames;  // after the request's frame, the one on which the call runs
};
const FrameRateCase kFrameRates[]{{50, 0.1f, 5}, {90, 0.3f, 27}, {100, 2.0f, 200}, {165, 1.0f, 165}, {60, 2.0f, 120}};

TEST_F(DelayedCalls, RunOnTheFrameThatReachesTheirDueTimeAtAnyFrameRate) {
  for (const FrameRateCase& c : kFrameRates) {
    SCOPED_TRACE(::testing::Message() << c.hz << " frames a second, " << c.delay << " s");
    journal.clear();
    bootWith([&](Probe& p) { p.later("Ping", c.delay); });
    const float dt = 1.0f / c.hz;
    game->frame(dt);  // the request, from the start handler
    frames(c.frames - 1, dt);
    EXPECT_EQ(journal.count("a:Ping"), 0) << "ran before its time";
    frames(1, dt);
    EXPECT_EQ(journal.count("a:Ping"), 1) << "ran a frame late, or not at all";
  }
}

TEST_F(DelayedCalls, SameMethodTwiceRunsTwice) {
  bootWith([](Probe& p) {
    p.later("Ping", 0.3f);
    p.later("Ping", 0.3f);
  });
  run(1.0f);
  EXPECT_EQ(journal.count("a:Ping"), 2);
}

TEST_F(DelayedCalls, RunOnDisabledScriptAndSwitchedOffObject) {
  bootWith([](Probe& p) {
    p.later("Ping", 0.1f);
    p.setEnabled(false);
    p.gameObject().setActive(false);
  });
  run(0.5f);
  EXPECT_EQ(journal.count("a:Ping"), 1);
  EXPECT_EQ(journal.count("a:update"), 0);
}

TEST_F(DelayedCalls, ScriptDisabledInSceneDataNeverStartsButItsCallsRun) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& o = b.object("a");
    Probe& off = b.script(o);
    off.setEnabled(false);
    Probe& on = b.script(o);
    on.onStart = [&off](Probe&) { off.later("Pong", 0.1f); };
  };
  boot("A");
  run(0.5f);
  EXPECT_EQ(journal.count("a:start"), 1) << "only the enabled probe starts";
  EXPECT_EQ(journal.count("a:Pong"), 1);
}

TEST_F(DelayedCalls, RequestedFromADelayedCallWithNoDelayRunsNextFrame) {
  bootWith([](Probe& p) {
    p.later("Ping", 0.0f);
    p.onPing = [](Probe& self) { self.later("Pong", 0.0f); };
  });
  game->frame(kFrame);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:Ping"}));
  game->frame(kFrame);
  EXPECT_EQ(calls(), (std::vector<std::string>{"a:Ping", "a:Pong"}));
}

TEST_F(DelayedCalls, DroppedAtASceneLoad) {
  provider.builders["B"] = [](SceneBuild& b) { b.script(b.object("b")); };
  bootWith([](Probe& p) {
    p.later("Ping", 0.5f);
    p.load("B");
  });
  frames(2);  // the request, then the load
  EXPECT_EQ(game->scene().name(), "B");
  EXPECT_EQ(game->pendingCalls(), 0u);
  run(1.0f);
  EXPECT_EQ(journal.count("a:Ping"), 0);
}

TEST_F(DelayedCalls, UnknownNameRunsNothingAndLogsOnce) {
  bootWith([](Probe& p) {
    p.later("Nope", 0.1f);
    p.later("Nope", 0.2f);
    p.later("Ping", 0.3f);
  });
  run(0.5f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Probe has no method 'Nope' (delayed call)"), 1)
      << ::testing::PrintToString(log);
  EXPECT_EQ(journal.count("a:Ping"), 1) << "a bad name must not stop the others";
}

TEST_F(DelayedCalls, EmptyReferenceLogsAndTheNextCallStillRuns) {
  bootWith([](Probe& p) {
    p.later("UseTarget", 0.1f);
    p.later("Ping", 0.1f);
  });
  run(0.5f);
  EXPECT_TRUE(logged("Probe on 'a': field 'target' is empty (in UseTarget)")) << ::testing::PrintToString(log);
  EXPECT_EQ(journal.count("a:UseTarget after"), 0) << "the handler ends at the empty field";
  EXPECT_EQ(journal.count("a:Ping"), 1);
}

}  // namespace
}  // namespace farm::testing
