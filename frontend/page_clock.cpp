/*
 * Measures the time between laps, from the page in a browser and from SDL's performance counter
 * elsewhere.
 */
#include "frontend/page_clock.h"

#ifdef __EMSCRIPTEN__
#include "frontend/web_page.h"
#endif

namespace farm {

PageClock::PageClock() {
#ifdef __EMSCRIPTEN__
  farm_web_watch_page();
#endif
  last_ = now();
}

double PageClock::lap() {
  const double at = now();
  const double seconds = at - last_;
  last_ = at;
  // A clock that stepped back gives 0, and the next lap counts from there.
  return seconds > 0.0 ? seconds : 0.0;
}

double PageClock::now() const {
#ifdef __EMSCRIPTEN__
  return farm_web_shown_seconds();
#else
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
#endif
}

}  // namespace farm
