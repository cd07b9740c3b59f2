#pragma once
#include <mutex>
#include <string>

namespace farm {

// A shared library opened the first time one of its functions is asked for, not when the
// program starts: SDL_mixer, SDL_ttf and SDL_image bring some thirty libraries of their own,
// and loading them before main took 8-11 ms of every start, for sound that opens after the
// first frame, an advert's text and pictures that were prepared. Safe to use from several
// threads at once; never closed.
class LateLibrary {
 public:
  explicit LateLibrary(const char* file) : file_(file) {}
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  // The function `name` of the library, or null where the library or the function is missing
  // (then fault() says why, and so does SDL_GetError on the calling thread).
  template <class Function>
  Function* function(const char* name) {
    return reinterpret_cast<Function*>(address(name));
  }
  std::string fault() const;

 private:
  void* address(const char* name);

  const char* file_;
  std::once_flag opening_;
  void* handle_ = nullptr;
  mutable std::mutex faultMutex_;
  std::string fault_;
};

}  // namespace farm
