// Linked into every binary of the sanitizer build (FARM_SANITIZE), and nowhere else.
// LeakSanitizer checks at exit. Our own code must leak nothing; what the system's
// libraries leave behind is theirs, and is named here library by library.

#include <dlfcn.h>

// A library unloaded before the check takes its symbols and its globals with it: what it
// still pointed at is then reported as leaked, from an "<unknown module>" (or, worse, from
// whatever was mapped there since), which no suppression can name. Mesa's software GL
// (libglapi, libEGL_mesa, swrast_dri), which SDL loads for a window and unloads at
// SDL_Quit, is the case here. So in this build a library, once loaded, stays loaded.
extern "C" int dlclose(void*) { return 0; }

// SDL_image's SVG loader, given a document nanosvg parses to a picture of no size, returns
// its error without freeing that picture (16 bytes). SDL_image and SDL are built without
// frame pointers, so the leak's stack skips their frames and no suppression could name
// them: in this build the call passes through a stand-in of the same name, and one more
// frame of ours below it, so that the stand-in's frame is seen (no tail call may drop them).
namespace {
using SvgLoad = void* (*)(void*, int, int);
[[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void* callSdlImage(SvgLoad load, void* source, int width,
                                                                                 int height) {
  void* picture = load(source, width, height);
  asm volatile("" ::: "memory");
  return picture;
}
}  // namespace

extern "C" [[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void* IMG_LoadSizedSVG_RW(void* source,
                                                                                                   int width,
                                                                                                   int height) {
  static const auto real = reinterpret_cast<SvgLoad>(dlsym(RTLD_NEXT, "IMG_LoadSizedSVG_RW"));
  void* picture = real ? callSdlImage(real, source, width, height) : nullptr;
  asm volatile("" ::: "memory");
  return picture;
}

// Allocations a system library makes and never frees, by library:
// - libdbus-1: SDL opens the D-Bus session bus when it starts its X11 video driver, and
//   dbus keeps a buffer of its own (about 1 KB) to the end.
// - SDL_image: the picture of a broken SVG, above.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:IMG_LoadSizedSVG_RW\n";
}
