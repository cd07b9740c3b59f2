#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/game.h"

struct SDL_Surface;

namespace farm {

class OffscreenTarget;

// Writes a surface as a PNG: encoded in memory first, then written to a regular file
// (or a new one) and checked to the last byte, so a full disk, a folder or a device in
// its place is an error, not a run that says it saved a picture it never wrote.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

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
