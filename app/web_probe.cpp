// The web build's window for the browser tests: where an object stands on the canvas, by the
// scenario files' selectors, so the tests click and drag what a child would. Web build only.
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <cstring>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/scenario_context.h"
#include "app/selector.h"
#include "engine/core/game.h"

namespace farm {
namespace {

nlohmann::json probe(const Game& game, const char* selectorText) {
  nlohmann::json out{{"scene", game.scene().name()}};
  const glm::vec2 screen = game.screenSize();
  out["width"] = screen.x;
  out["height"] = screen.y;
  out["time"] = game.time();
  if (!selectorText || !*selectorText) return out;
  try {
    const GameObject& object = resolve(game.scene(), parseSelector(selectorText));
    const glm::vec3 at = game.camera().worldToScreen(visibleCentre(object));
    // Canvas pixels run down from the top; the game's run up from the bottom.
    out["x"] = at.x;
    out["y"] = screen.y - at.y;
    out["active"] = object.activeInHierarchy();
    const glm::vec3 scale = object.localScale();
    out["scale"] = {scale.x, scale.y};
  } catch (const SelectorError& e) {
    out["error"] = e.what();
  }
  return out;
}

}  // namespace
}  // namespace farm

// A JSON object: the scene's name, the canvas size in pixels, the game's seconds in the scene
// and, for a selector that names an object, its on-screen centre, whether it is active and its
// local scale (else "error").
// The caller frees the string.
extern "C" EMSCRIPTEN_KEEPALIVE char* farm_web_probe(const farm::Game* game, const char* selector) {
  const std::string text = game ? farm::probe(*game, selector).dump() : std::string("{}");
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
#endif
