// The floor for the game's start: a raw Xlib program that opens a window of the same size, puts
// one image of it once it is mapped, waits for the server to have it, and quits. No SDL: what is
// left is the X server's own cost.
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "yardstick.h"

int main(int argc, char** argv) {
  const auto [width, height] = yardstick::windowSize(argc, argv);
  if (width < 1 || height < 1 || width > 8192 || height > 8192) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 3;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                            unsigned(height), 0, 0, 0);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  Visual* visual = DefaultVisual(display, screen);
  std::vector<unsigned> pixels(std::size_t(width) * std::size_t(height), 0x78be5au);
  XImage* image = XCreateImage(display, visual, unsigned(DefaultDepth(display, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), unsigned(width), unsigned(height), 32, 0);
  if (!image) return 3;
  XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, unsigned(width), unsigned(height));
  XSync(display, False);
  yardstick::reportFirstFrame();
  image->data = nullptr;  // the vector's
  XDestroyImage(image);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
