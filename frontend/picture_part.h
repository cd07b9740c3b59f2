#pragma once
#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace farm {

// Where a picture is drawn upright and unmirrored: on `rect`, in a target `target` pixels large.
struct PictureOnTarget {
  SDL_FRect rect{};
  glm::vec2 target{0, 0};
};

// A texture that holds only `area` of a `width` x `height` picture: a background larger than the
// window, drawn at its own size, needs only what the window shows of it in memory.
struct PicturePart {
  SDL_Rect area{};
  int width = 0;
  int height = 0;
};

// Beyond what shows, a texture keeps this many pixels on each side: a GPU that samples between
// pixels at the window's edge still finds the picture's own there.
inline constexpr int kPartMargin = 2;

// What shows of a `width` x `height` picture drawn on `on` at its own size, with the margin, cut
// to the picture; none when it is drawn scaled or shows nowhere.
std::optional<SDL_Rect> shownArea(const PictureOnTarget& on, int width, int height);
// The target pixels a `width` x `height` picture drawn on `on` at its own size covers, as SDL
// places it (its rectangle cut to whole pixels), cut to the target; none when it is drawn scaled
// or shows nowhere.
std::optional<SDL_Rect> landingOnTarget(const PictureOnTarget& on, int width, int height);
// Whether `part` holds all that shows of its picture drawn on `on`; none: drawn otherwise than upright.
bool holdsShown(const PicturePart& part, const PictureOnTarget* on);
// Where a part is drawn when its whole picture would be drawn on `rect`.
SDL_FRect partRect(const SDL_FRect& rect, const PicturePart& part);
// The same in whole pixels at its own size, the whole picture's top-left pixel at (`x`, `y`).
inline SDL_Rect partPlaced(int x, int y, const PicturePart& part) {
  return {x + part.area.x, y + part.area.y, part.area.w, part.area.h};
}

}  // namespace farm
