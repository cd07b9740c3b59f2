// What a small finger can hit, checked on every shipped scene file: each thing a
// child is meant to touch (a prop that drags, a button) has a touch area of at
// least 120 reference pixels a side on a 1920 x 1080 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <glm/geometric.hpp>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "engine/events/event_system.h"
#include "platform/script.h"
#include "platform/script_class.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;
constexpr float kLeastSide = 120.0f;  // reference pixels
constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

bool takesDrags(const GameObject& o) {
  return std::any_of(o.scripts().begin(), o.scripts().end(),
                     [](const auto& s) { return s->scriptClass().handlesDrag; });
}

GameObject* nearestButton(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent())
    if (o->button()) return o;
  return nullptr;
}

// The touch area of one picture as a 1920 x 1080 screen shows it: its drawn sides, or the
// image's least touch side where that is larger.
glm::vec2 touchSides(const GameObject& o, const CameraSettings& camera) {
  const glm::mat4 m = o.localToWorld();
  const glm::vec2 drawnScale{glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
  const glm::vec2 pixelsPerUnit = kScreen / camera.visibleSize(kScreen);
  const glm::vec2 drawn = o.image()->size * drawnScale * pixelsPerUnit;
  return glm::max(drawn, glm::vec2(o.image()->touchSide));
}

// Every hit-testable picture that hands its touch to `target` (its drag or its button).
std::vector<const GameObject*> picturesOf(GameObject& target, bool asButton) {
  std::vector<const GameObject*> out;
  std::vector<GameObject*> open{&target};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    for (GameObject* c : o->children()) open.push_back(c);
    if (!o->image() || !o->image()->raycastTarget) continue;
    if ((asButton ? nearestButton(o) : EventSystem::nearestDragTarget(o)) == &target) out.push_back(o);
  }
  return out;
}

TEST(ShippedTouchAreas, EveryPropAndButtonIsAtLeast120ReferencePixelsASide) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  int checked = 0;
  for (const std::string& name : session.loader().sceneNames()) {
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, quiet);
    game.start(name);
    game.scene().forEachInHierarchy([&](GameObject& o) {
      for (const bool asButton : {false, true}) {
        if (asButton ? !o.button() : !takesDrags(o)) continue;
        const std::vector<const GameObject*> pictures = picturesOf(o, asButton);
        if (pictures.empty()) continue;  // a holder of handlers, nothing to touch
        ++checked;
        glm::vec2 widest{0.0f};
        std::ostringstream seen;
        for (const GameObject* p : pictures) {
          const glm::vec2 sides = touchSides(*p, game.scene().camera);
          if (std::min(sides.x, sides.y) > std::min(widest.x, widest.y)) widest = sides;
          seen << " " << p->path() << " " << sides.x << " x " << sides.y;
        }
        EXPECT_GE(std::min(widest.x, widest.y), kLeastSide)
            << name << ": " << (asButton ? "the button " : "the prop ") << o.path() << " is touched on" << seen.str();
      }
    });
  }
  EXPECT_GE(checked, 150) << "props and buttons of all nine scenes";
}

// A finger that lands beside a small picture, off it but inside its touch area, carries it off.
TEST(ShippedTouchAreas, AFingerBesideASmallPropPicksItUp) {
  struct Case {
    const char* scene;
    const char* object;
    std::size_t nth;       // among the objects of that name, in scene order
    glm::vec2 fromMiddle;  // reference pixels, from the middle of its picture
  };
  const Case cases[] = {
      {"HenScene", "egg", 0, {-45, 0}},  // 56 x 70 on the ground: 28 to its edge
      {"HenScene", "egg", 1, {0, -52}},
      {"Garden", "character3", 0, {48, -20}},  // 72 x 90 at home
      {"SheepScene", "trimmer", 0, {0, 56}},   // 100 wide, turned on its side
  };
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.object + " #" + std::to_string(c.nth + 1));
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, quiet);
    game.start(c.scene);
    game.frame(1.0f / 60.0f);
    const std::vector<GameObject*> named = game.scene().findAll(c.object);
    ASSERT_GT(named.size(), c.nth);
    GameObject* prop = named[c.nth];
    ASSERT_TRUE(prop->image());
    const glm::vec3 middle = prop->localToWorld() * glm::vec4(prop->image()->middle(), 0.0f, 1.0f);
    const glm::vec3 screen = game.camera().worldToScreen(middle);
    const glm::vec2 at = glm::vec2(screen) + c.fromMiddle * (game.screenSize().y / 1080.0f);
    EXPECT_NE(game.events().hitTest(glm::vec2(screen)), nullptr);
    game.pointerDown(at);
    game.frame(1.0f / 60.0f);
    game.pointerMove(at + glm::vec2(0.0f, 20.0f));
    game.frame(1.0f / 60.0f);
    const GameObject* carried = game.events().dragTarget();
    EXPECT_EQ(carried, prop) << "carried " << (carried ? carried->path() : "nothing");
    game.pointerUp(at);
    game.frame(1.0f / 60.0f);
  }
}

}  // namespace
}  // namespace farm
