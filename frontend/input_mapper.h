#pragma once
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace farm {

class Game;

// SDL events to the game's one pointer and back key. The mouse's left button
// and the first finger down both drive the pointer; SDL's synthetic
// mouse-from-touch and touch-from-mouse events are switched off (see
// disableSyntheticEvents) so each press arrives once.
class InputMapper {
 public:
  // Call before SDL_Init.
  static void disableSyntheticEvents();

  // Feeds one event to the game; `window` is the window's size in the
  // coordinates mouse events use. Returns false when the event asks to quit.
  // While `blockPresses` (a full-screen card is up) new presses are swallowed.
  bool handle(const SDL_Event& event, Game& game, glm::vec2 window, bool blockPresses = false);

 private:
  void pointer(Game& game, Uint32 type, glm::vec2 sdlPixels, glm::vec2 window, bool blockPresses);

  std::optional<SDL_FingerID> finger_;
  bool mouseDown_ = false;
};

}  // namespace farm
