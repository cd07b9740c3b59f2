#pragma once
// The web build's calls out to its page (web/farmplay_page.js); only the web build has them.
#ifdef __EMSCRIPTEN__

namespace farm {
class Game;
}

extern "C" {
// A named moment of the start, for the page's load measure (a performance mark).
void farm_web_mark(const char* name);
// After every frame drawn: the page notes the first one and drops its loading screen.
void farm_web_frame_shown();
// The game quit: the page offers to start it again.
void farm_web_quit();
// Puts a fresh canvas in the old one's place (same id and look) for WebGL, as Module.canvas.
void farm_web_fresh_canvas();
// Puts a frame of opaque RGBA pixels, `width` x `height` with no gap between rows, on the canvas.
void farm_web_put_frame(const void* pixels, int width, int height);
// The running game, which the page hands back to farm_web_probe (app/web_probe.cpp).
void farm_web_attach(farm::Game* game);
// From now on a hidden page stops the loop and the sound, and a shown one resumes them.
void farm_web_watch_page();
// Seconds since the page opened, less the time it spent hidden.
double farm_web_shown_seconds();
// Whether the files the page fetches after the first frame (the other scenes') are all in.
int farm_web_later_files_in();
}

#endif
