// What a finger can reach, checked on every scene file: an open popup hides the
// scene behind it, and pressing a button never drags a prop.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/scenario_context.h"
#include "engine/events/event_system.h"

namespace farm {
namespace {

const std::filesystem::path kSource = FARM_SOURCE_DIR;

// Objects a finger acts on: buttons and props that can be dragged or hit.
bool touchable(const GameObject& o) {
  return o.activeInHierarchy() && o.image() && o.image()->enabled() && o.image()->raycastTarget &&
         (o.button() || o.collider());
}

glm::vec2 screenCentre(Game& game, const GameObject& o) {
  const glm::vec3 s = game.camera().worldToScreen(visibleCentre(o));
  return {s.x, s.y};
}

TEST(TouchLayout, AnOpenPopupHidesEverythingBehindIt) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  int popupsChecked = 0;
  for (const std::string& name : session.loader().sceneNames()) {
    for (const char* popupName : {"popup", "popup1"}) {
      HeadlessSystem system;
      Game game(session.scenes(), session.ads(), system, GameOptions{}, quiet);
      game.start(name);
      game.frame(1.0f / 60.0f);
      GameObject* popup = game.scene().find(popupName);
      if (!popup) continue;
      SCOPED_TRACE(name + ", with \"" + popupName + "\" open");
      ++popupsChecked;
      popup->setActive(true);
      game.scene().forEachInHierarchy([&](GameObject& o) {
        if (!touchable(o) || o.isWithin(*popup)) return;
        const glm::vec2 at = screenCentre(game, o);
        if (at.x < 0 || at.y < 0 || at.x > game.screenSize().x || at.y > game.screenSize().y) return;
        const GameObject* hit = game.events().hitTest(at);
        EXPECT_FALSE(hit && hit->isWithin(o)) << o.path() << " can still be pressed";
      });
    }
  }
  EXPECT_GE(popupsChecked, 13) << "the quit confirmation and both popups of the six activity scenes";
}

// A drag goes to the nearest object upward that takes drags, so a script that
// takes drags on a holder of buttons would carry all of them off with the finger.
TEST(TouchLayout, NoButtonSitsInsideSomethingThatDrags) {
  const LogSink quiet = [](const std::string&) {};
  GameSession session({kSource / "data", kSource / "assets"}, quiet, {});
  for (const std::string& name : session.loader().sceneNames()) {
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, quiet);
    game.start(name);
    game.scene().forEachInHierarchy([&](GameObject& o) {
      if (!o.button()) return;
      const GameObject* dragged = EventSystem::nearestDragTarget(&o);
      EXPECT_EQ(dragged, nullptr) << name << ": the button " << o.path() << " drags " << dragged->path();
    });
  }
}

}  // namespace
}  // namespace farm
