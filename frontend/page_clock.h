#pragma once
#include <SDL.h>

namespace farm {

// The window loop's clock: the time the game lives by. In the browser it stands still while the
// page is hidden (the screen off, another app in front; web/farmplay_page.js stops the loop and
// the sound then), so a child coming back finds the game where it was, not a hidden minute
// caught up at once. Elsewhere it is the machine's own clock.
class PageClock {
 public:
  PageClock();

  // Seconds the page has been shown since the last call (the first: since the clock was made).
  double lap();

 private:
  double now() const;

  double last_;
};

}  // namespace farm
