/*
 * Opens the library once, on the first request, then looks up each name; a failed opening is not
 * retried.
 */
#include "frontend/late_library.h"

#include <SDL.h>

namespace farm {

void* LateLibrary::address(const char* name) {
  std::call_once(opening_, [this] {
    handle_ = SDL_LoadObject(file_);
    if (handle_) return;
    std::lock_guard lock(faultMutex_);
    fault_ = SDL_GetError();
  });
  if (!handle_) {
    // SDL's error is per thread, so callers after the failed opening need the text set again.
    SDL_SetError("%s", fault().c_str());
    return nullptr;
  }
  void* found = SDL_LoadFunction(handle_, name);
  if (!found) {
    std::lock_guard lock(faultMutex_);
    fault_ = SDL_GetError();
  }
  return found;
}

std::string LateLibrary::fault() const {
  std::lock_guard lock(faultMutex_);
  return fault_;
}

}  // namespace farm
