#pragma once
// A shipped scene played as a child plays it: the real data, pointer, delayed calls
// and physics, a frame at a time, for tests that sweep many plays of one scene.
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/game_session.h"
#include "app/headless_system.h"
#include "app/scenario_context.h"
#include "engine/core/game.h"
#include "engine/events/touch_point.h"

namespace farm::testing {

class PlayedScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kStepPixels = 8.0f;    // a finger's move in a frame, as the scenario runner moves
  static constexpr float kFlickPixels = 60.0f;  // a quick finger, for sweeps where nothing on the way counts

  explicit PlayedScene(const char* scene) : game_(session_.scenes(), session_.ads(), system_, GameOptions{}, quiet()) {
    game_.start(scene);
    game_.frame(kFrame);
  }

  void wait(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) game_.frame(kFrame);
  }
  GameObject& find(const std::string& nameOrPath) const {
    GameObject* o = game_.scene().find(nameOrPath);
    if (!o) throw std::runtime_error("no object " + nameOrPath);
    return *o;
  }
  // Where a finger can press the object, if anywhere.
  std::optional<glm::vec2> touchPoint(const GameObject& o) { return findTouchPoint(game_, o).point; }
  glm::vec2 screenOf(const GameObject& o) const {
    const glm::vec3 s = game_.camera().worldToScreen(visibleCentre(o));
    return {s.x, s.y};
  }
  glm::vec2 screenOf(glm::vec3 world) const {
    const glm::vec3 s = game_.camera().worldToScreen(world);
    return {s.x, s.y};
  }
  // A press and a release where the object can be touched, a frame each.
  bool tap(const GameObject& o) {
    const std::optional<glm::vec2> at = touchPoint(o);
    if (!at) return false;
    game_.pointerDown(*at);
    game_.frame(kFrame);
    game_.pointerUp(*at);
    game_.frame(kFrame);
    return true;
  }
  // Presses where the object can be touched, moves to `end` and lets go; false when
  // nothing of it can be touched.
  bool drag(const GameObject& o, glm::vec2 end, float stepPixels = kStepPixels) {
    const std::optional<glm::vec2> start = touchPoint(o);
    if (!start) return false;
    game_.pointerDown(*start);
    game_.frame(kFrame);
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(*start, end) / stepPixels)));
    for (int step = 1; step <= steps; ++step) {
      game_.pointerMove(*start + (end - *start) * (static_cast<float>(step) / static_cast<float>(steps)));
      game_.frame(kFrame);
    }
    game_.frame(kFrame);
    game_.pointerUp(end);
    game_.frame(kFrame);
    return true;
  }
  bool drag(const GameObject& o, const GameObject& to) { return drag(o, screenOf(to)); }

 private:
  static LogSink quiet() {
    return [](const std::string&) {};
  }

  GameSession session_{
      {std::filesystem::path(FARM_SOURCE_DIR) / "data", std::filesystem::path(FARM_SOURCE_DIR) / "assets"},
      quiet(),
      {}};
  HeadlessSystem system_;
  mutable Game game_;
};

}  // namespace farm::testing
