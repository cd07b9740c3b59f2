// Linked into every binary of the sanitizer build (FARM_SANITIZE), and nowhere else.
// LeakSanitizer checks at exit. Our own code must leak nothing; what the system's
// libraries leave behind is theirs, and is named here library by library.

// A library unloaded before the check takes its symbols and its globals with it: what it
// still pointed at is then reported as leaked, from an "<unknown module>" (or, worse, from
// whatever was mapped there since), which no suppression can name. Mesa's software GL
// (libglapi, libEGL_mesa, swrast_dri), which SDL loads for a window and unloads at
// SDL_Quit, is the case here. So in this build a library, once loaded, stays loaded.
extern "C" int dlclose(void*) { return 0; }

// Allocations a system library makes and never frees, by library:
// - libdbus-1: SDL opens the D-Bus session bus when it starts its X11 video driver, and
//   dbus keeps a buffer of its own (about 1 KB) to the end.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
