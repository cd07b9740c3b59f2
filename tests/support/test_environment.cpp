// Unit tests run without a screen or a sound card: SDL gets its offscreen
// video, dummy audio and the software renderer, whoever starts the test.
#include <cstdlib>

namespace {

struct HeadlessSdl {
  HeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  }
};

const HeadlessSdl kHeadlessSdl;

}  // namespace
