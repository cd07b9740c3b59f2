// Odd input a child (or a slip in a script) can produce must never bring the game down.
#include <cmath>
#include <limits>

#include <glm/gtx/string_cast.hpp>

#include "engine/events/event_system.h"
#include "engine/physics/physics_world.h"
#include "engine_fixture.h"

namespace farm::testing {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Robustness : public EngineTest {
 protected:
  // "prop": a draggable picture with a dynamic body that follows the pointer, and a button.
  static void propScene(SceneBuild& b) {
    GameObject& prop = b.picture("prop", {0, 0}, {20, 20});
    prop.addCollider().size = {20, 20};
    prop.addBody().setGravityScale(0.0f);
    DragProbe& p = b.dragScript(prop);
    p.onDragStep = [](Probe& self) { self.followPointer(); };
    prop.addButton().onClick = {{&p, "Ping"}};
  }
};

// A mouse held down goes on reporting past the window's edge; a finger cannot get there,
// and nothing carried may go where no finger reaches it again.
TEST_F(Robustness, APointerPastTheWindowIsHeldAtItsEdge) {
  provider.builders["A"] = propScene;
  boot("A");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    glm::vec2 sent, seen;
  };
  const Case cases[] = {
      {{2304, 540}, {1920, 540}}, {{-384, 540}, {0, 540}}, {{960, 1500}, {960, 1080}}, {{960, -1}, {960, 0}},
      {{-5000, 9000}, {0, 1080}}, {{1920, 0}, {1920, 0}},  {{nan, 200}, {960, 200}},   {{700, 300}, {700, 300}},
  };
  for (const auto& c : cases) {
    game->pointerMove(c.sent);
    game->frame(kFrame);
    EXPECT_EQ(game->platform().input.pointerPosition(), c.seen) << c.sent.x << ", " << c.sent.y;
  }
  // The prop carried out of the window stays at its edge.
  game->pointerDown(screenOf({0, 0}));
  game->pointerMove(screenOf({30, 0}));
  game->pointerMove(screenOf({140, 0}));
  game->frame(kFrame);
  EXPECT_FLOAT_EQ(find("prop").position().x, 100.0f);
}

TEST_F(Robustness, StrayPointerEventsDoNothing) {
  provider.builders["A"] = propScene;
  boot("A");
  const glm::vec2 at = screenOf({0, 0});
  struct Case {
    const char* what;
    std::vector<int> events;  // 0 down, 1 move, 2 up
  };
  const Case cases[] = {
      {"release without press", {2}},
      {"move without press", {1, 1}},
      {"two presses, one release", {0, 0, 2}},
      {"two releases", {0, 2, 2}},
      {"press, drag, two releases", {0, 1, 2, 2, 1}},
  };
  for (const auto& c : cases) {
    journal.clear();
    float dx = 0.0f;
    for (int e : c.events) {
      dx += 20.0f;
      if (e == 0) game->pointerDown(at);
      if (e == 1) game->pointerMove(at + glm::vec2(dx, 0));
      if (e == 2) game->pointerUp(at);
      game->frame(kFrame);
    }
    EXPECT_FALSE(game->events().dragging()) << c.what;
    EXPECT_LE(journal.count("prop:endDrag"), 1) << c.what;
    EXPECT_TRUE(finite(find("prop").position())) << c.what;
    find("prop").setPosition({0, 0, 0});
  }
}

TEST_F(Robustness, PressInOneSceneAndReleaseInTheNextReachesNoOldObject) {
  provider.builders["A"] = [](SceneBuild& b) {
    propScene(b);
    Probe& p = *static_cast<Probe*>(b.scene.find("prop")->scripts().front().get());
    p.onDragStep = [](Probe& self) { self.load("B"); };  // leaves mid-drag
  };
  provider.builders["B"] = propScene;
  boot("A");
  const glm::vec2 at = screenOf({0, 0});
  game->pointerDown(at);
  game->pointerMove(at + glm::vec2(20, 0));
  game->frame(kFrame);
  ASSERT_EQ(journal.count("prop:drag"), 1);
  game->pointerMove(at + glm::vec2(40, 0));  // queued while the load is pending
  game->pointerUp(at + glm::vec2(40, 0));
  game->frame(kFrame);
  EXPECT_EQ(game->scene().name(), "B");
  EXPECT_EQ(journal.count("prop:drag"), 1) << "the new scene's prop was never pressed";
  EXPECT_EQ(journal.count("prop:endDrag"), 0);
  EXPECT_EQ(journal.count("prop:Ping"), 0) << "no click from a press in the old scene";
  tap(at);
  EXPECT_EQ(journal.count("prop:Ping"), 1) << "the new scene takes presses as usual";
}

TEST_F(Robustness, ASceneThatLoadsItselfEveryFrameKeepsRunning) {
  provider.builders["A"] = [](SceneBuild& b) {
    propScene(b);
    Probe& p = *static_cast<Probe*>(b.scene.find("prop")->scripts().front().get());
    p.onUpdate = [](Probe& self) {
      self.later("Ping", 0.0f);
      self.load("A");
    };
  };
  boot("A");
  for (int i = 0; i < 120; ++i) {
    game->pointerDown(screenOf({0, 0}));
    game->pointerMove(screenOf({3, 0}));
    game->frame(kFrame);
  }
  EXPECT_EQ(provider.loads.size(), 120u) << "the first load and one per frame after it";
  EXPECT_EQ(journal.count("prop:start"), 120);
  EXPECT_EQ(journal.count("prop:Ping"), 120) << "each scene's due call runs in its own frame";
  EXPECT_EQ(game->pendingCalls(), 0u);
}

TEST_F(Robustness, CallsRequestedAfterTheLoadRequestAreDroppedWithTheirScene) {
  provider.builders["A"] = [](SceneBuild& b) {
    b.script(b.object("a")).onUpdate = [](Probe& self) {
      self.load("B");
      self.later("Ping", 0.0f);  // asked for in the old scene, after the load request
      self.later("Pong", 0.5f);
    };
  };
  provider.builders["B"] = [](SceneBuild& b) { b.script(b.object("b")); };
  boot("A");
  game->frame(kFrame);
  EXPECT_EQ(journal.count("a:Ping"), 1) << "due in the rest of the old scene's frame";
  run(1.0f);
  EXPECT_EQ(game->scene().name(), "B");
  EXPECT_EQ(journal.count("a:Pong"), 0);
}

TEST_F(Robustness, ParentingUnderItselfIsRefused) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& top = b.object("top");
    top.setLocalPosition({5, 0, 0});
    GameObject& mid = b.object("mid", &top);
    b.object("leaf", &mid).setLocalPosition({1, 0, 0});
  };
  boot("A");
  GameObject& top = find("top");
  GameObject& leaf = find("leaf");
  top.setParent(&leaf);
  top.setParent(&top);
  find("mid").setParent(&find("mid"));
  EXPECT_EQ(top.parent(), nullptr);
  EXPECT_EQ(find("mid").parent(), &top);
  EXPECT_EQ(leaf.position(), glm::vec3(6, 0, 0)) << glm::to_string(leaf.position());
  frames(2);
}

// A parent squashed to nothing (a pop-in animation at scale 0) or a screen of no size
// (a minimised window) must not turn positions into NaN and feed them to physics.
TEST_F(Robustness, ZeroScaleParentsAndAnEmptyScreenGiveNoNaN) {
  provider.builders["A"] = [](SceneBuild& b) {
    GameObject& flat = b.object("flat");
    flat.setLocalScale({0, 0, 0});
    GameObject& inside = b.picture("inside", {1, 1}, {10, 10}, &flat);
    inside.addCollider();
    inside.addBody().setGravityScale(1.0f);
    propScene(b);
  };
  boot("A");
  GameObject& flat = find("flat");
  GameObject& prop = find("prop");
  prop.setParent(&flat);
  EXPECT_TRUE(finite(prop.localPosition())) << glm::to_string(prop.localPosition());
  find("inside").setPosition({3, 3, 0});
  EXPECT_TRUE(finite(find("inside").localPosition())) << glm::to_string(find("inside").localPosition());
  frames(5);
  prop.setParent(nullptr);
  prop.setPosition({0, 0, 0});
  game->setScreenSize({0, 0});
  game->pointerDown(screenOf({0, 0}));
  game->pointerMove(screenOf({5, 0}));
  game->frame(kFrame);
  frames(5);
  for (const char* name : {"prop", "inside"})
    EXPECT_TRUE(finite(find(name).position())) << name << " " << glm::to_string(find(name).position());
}

// Box2D asserts on inf, NaN and sizes its tree cannot add up; nothing a script or a
// finger does may get such a value to it (a crash would end the child's game).
TEST_F(Robustness, AbsurdPosesAndSizesNeverReachPhysics) {
  provider.builders["A"] = propScene;
  boot("A");
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::vec3 position, scale;
    glm::vec2 size;
  };
  const Case cases[] = {
      {"far out", {1e30f, -1e38f, 0}, {1, 1, 1}, {20, 20}}, {"infinitely far", {inf, -inf, 0}, {1, 1, 1}, {20, 20}},
      {"not a place", {nan, nan, 0}, {1, 1, 1}, {20, 20}},  {"huge", {0, 0, 0}, {1e30f, 1e30f, 1}, {1e38f, 1e38f}},
      {"not a size", {0, 0, 0}, {nan, inf, 1}, {nan, inf}},
  };
  for (const auto& c : cases) {
    GameObject& prop = find("prop");
    prop.setPosition(c.position);
    prop.setLocalScale(c.scale);
    prop.collider()->size = c.size;
    for (int i = 0; i < 3; ++i) game->frame(kFrame);
    prop.setPosition({0, 0, 0});
    prop.setLocalScale({1, 1, 1});
    prop.collider()->size = {20, 20};
    game->frame(kFrame);
    EXPECT_TRUE(finite(prop.position())) << c.what << " " << glm::to_string(prop.position());
  }
  // And the pointer: a drag to nowhere leaves the prop somewhere.
  const glm::vec2 at = screenOf({0, 0});
  game->pointerDown(at);
  game->pointerMove(at + glm::vec2(30, 0));
  game->pointerMove({inf, nan});
  game->pointerMove({1e30f, -1e30f});
  game->frame(kFrame);
  game->pointerUp({nan, nan});
  game->frame(kFrame);
  EXPECT_TRUE(finite(find("prop").position())) << glm::to_string(find("prop").position());
}

}  // namespace
}  // namespace farm::testing
