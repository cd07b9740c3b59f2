#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/game.h"

namespace farm {

class OffscreenTarget;

// The screenshots of one run: the game's current frame drawn offscreen with the
// software renderer at width x height (the camera fitted to that size; the
// game's own screen size is left alone) and written as a PNG. Works with no
// window at all. One target is kept per size, so a scene's pictures are
// rasterised once however many shots are taken. Picture faults go to `log`
// (standard error if empty).
class Screenshots {
 public:
  explicit Screenshots(std::filesystem::path assetsDir = "assets", LogSink log = {});
  ~Screenshots();

  bool save(const Game& game, const std::string& pngPath, int width, int height, std::string& error);

 private:
  std::filesystem::path assetsDir_;
  LogSink log_;
  std::map<std::pair<int, int>, std::unique_ptr<OffscreenTarget>> targets_;
};

}  // namespace farm
