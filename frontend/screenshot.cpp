#include "frontend/screenshot.h"

#include <stdexcept>

#include "engine/anim/particle_system.h"
#include "frontend/offscreen_target.h"

namespace farm {

Screenshots::Screenshots(std::filesystem::path assetsDir, LogSink log)
    : assetsDir_(std::move(assetsDir)),
      log_(orStandardError(std::move(log))) {}

Screenshots::~Screenshots() = default;

bool Screenshots::save(const Game& game, const std::string& pngPath, int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    return false;
  }
  try {
    auto& target = targets_[{width, height}];
    if (!target) target = std::make_unique<OffscreenTarget>(width, height, assetsDir_, log_);
    target->draw(game.scene(), game.particles().particles());
    return target->savePng(pngPath, error);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
}

}  // namespace farm
