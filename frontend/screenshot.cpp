#include "frontend/screenshot.h"

#include <cstdio>
#include <stdexcept>

#include "engine/anim/particle_system.h"
#include "frontend/offscreen_target.h"

namespace farm {

bool saveScreenshot(const Game& game, const std::string& pngPath, int width, int height, std::string& error,
                    const std::filesystem::path& assetsDir, const LogSink& log) {
  if (width < 1 || height < 1) {
    error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    return false;
  }
  LogSink sink = log ? log : [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  try {
    OffscreenTarget target(width, height, assetsDir, sink);
    target.draw(game.scene(), game.particles().particles());
    return target.savePng(pngPath, error);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
}

}  // namespace farm
