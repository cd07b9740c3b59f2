/*
 * Turns SDL's window, key, mouse and touch events into calls on the game's back key and single
 * pointer. handle picks the events that count and passes mouse and finger positions, both in
 * window coordinates, to pointer, which converts them to the game's pixels. finger_ and mouseDown_
 * remember which press was let through, so that its release reaches the game and a swallowed
 * press's release does not.
 */
#include "frontend/input_mapper.h"

#include "engine/core/game.h"

namespace farm {

namespace {

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

// Events come in window coordinates with y running down from the top; the game works in
// the drawable's pixels with y running up, and a high-density screen has more of those.
glm::vec2 toScreen(glm::vec2 sdlPixels, glm::vec2 window, glm::vec2 drawable) {
  // A window of no size leaves the scale at 1 instead of dividing by zero. With an 800x600 window
  // and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
  const glm::vec2 scale = window.x > 0.0f && window.y > 0.0f ? drawable / window : glm::vec2(1.0f);
  return {sdlPixels.x * scale.x, drawable.y - sdlPixels.y * scale.y};
}

}  // namespace

void InputMapper::disableSyntheticEvents() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool InputMapper::handle(const SDL_Event& event, Game& game, glm::vec2 window, bool blockPresses) {
  switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT: return event.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (isBackKey(event.key.keysym.sym) && !event.key.repeat) game.setBackKey(event.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
        pointer(game, event.type, {float(event.button.x), float(event.button.y)}, window, blockPresses);
      return true;
    case SDL_MOUSEMOTION:
      // While a finger plays, mouse movement must not drag the pointer away from it.
      if (event.motion.which != SDL_TOUCH_MOUSEID && !finger_)
        pointer(game, event.type, {float(event.motion.x), float(event.motion.y)}, window, blockPresses);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the first finger down plays; others are ignored until it lifts.
      const SDL_TouchFingerEvent& f = event.tfinger;
      // A finger that lands while presses are blocked is never taken, so its later moves and lift
      // are ignored too.
      if (event.type == SDL_FINGERDOWN && !finger_ && !mouseDown_ && !blockPresses) finger_ = f.fingerId;
      if (!finger_ || *finger_ != f.fingerId) return true;
      // SDL gives finger positions as shares of the window, 0 to 1.
      pointer(game, event.type, glm::vec2{f.x, f.y} * window, window, blockPresses);
      if (event.type == SDL_FINGERUP) finger_.reset();
      return true;
    }
    default: return true;
  }
}

void InputMapper::pointer(Game& game, Uint32 type, glm::vec2 sdlPixels, glm::vec2 window, bool blockPresses) {
  const glm::vec2 at = toScreen(sdlPixels, window, game.screenSize());
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
      // Only new presses stop here; a press begun earlier can still move and lift.
      if (blockPresses) return;
      if (type == SDL_MOUSEBUTTONDOWN) mouseDown_ = true;
      game.pointerDown(at);
      break;
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION: game.pointerMove(at); break;
    default:
      if (type == SDL_MOUSEBUTTONUP) {
        if (!mouseDown_) return;
        mouseDown_ = false;
      }
      game.pointerUp(at);
      break;
  }
}

}  // namespace farm
