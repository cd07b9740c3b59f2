#pragma once
#include <filesystem>
#include <ostream>

#include "app/game_session.h"

namespace farm {

// `farmplay --prepare-pictures DIR`: every picture that a scene file shows, shown
// or not at the start, rasterised at the sizes it is drawn in the reference
// windows, into a PictureStore folder that the window build reads at start.
// Beside the store's index it writes kScenesFile: per scene, the sizes it draws, so the web
// build can pack a scene's own pictures apart from the rest.
// Returns 0, or 1 when a scene does not load or a picture cannot be made.
inline constexpr const char* kScenesFile = "scenes.txt";
int preparePictures(const GamePaths& paths, const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

}  // namespace farm
