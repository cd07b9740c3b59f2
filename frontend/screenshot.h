#pragma once
#include <filesystem>
#include <string>

#include "engine/core/game.h"

namespace farm {

// Draws the game's current frame offscreen with the software renderer at
// width x height (the camera fitted to that size; the game's own screen size
// is left alone) and writes it as a PNG. Works with no window at all. Picture
// faults go to `log` (standard error if empty).
bool saveScreenshot(const Game& game, const std::string& pngPath, int width, int height, std::string& error,
                    const std::filesystem::path& assetsDir = "assets", const LogSink& log = {});

}  // namespace farm
