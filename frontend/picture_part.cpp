/*
 * Works out how much of a picture drawn at its own size shows on a target, and whether a texture
 * holding only a part of it is enough. Areas are in picture pixels with a margin for shownArea,
 * but in target pixels without one for landingOnTarget.
 */
#include "frontend/picture_part.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frontend/renderer.h"

namespace farm {

std::optional<SDL_Rect> shownArea(const PictureOnTarget& on, int width, int height) {
  if (width < 1 || height < 1 || !atOwnSize(on.rect, width, height)) return std::nullopt;
  // The target's edges in the picture's pixels, with room for SDL's rounding either way.
  const auto span = [](float origin, float target, int own) {
    // With origin -100, target 800 and own size 1200, this gives 98 to 902; clamping then keeps
    // the span inside the picture.
    const float lo = std::floor(-origin) - float(kPartMargin), hi = std::ceil(target - origin) + float(kPartMargin);
    return std::pair{int(std::clamp(lo, 0.0f, float(own))), int(std::clamp(hi, 0.0f, float(own)))};
  };
  const auto [x0, x1] = span(on.rect.x, on.target.x, width);
  const auto [y0, y1] = span(on.rect.y, on.target.y, height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<SDL_Rect> landingOnTarget(const PictureOnTarget& on, int width, int height) {
  if (width < 1 || height < 1 || !atOwnSize(on.rect, width, height)) return std::nullopt;
  const SDL_Rect placed{int(on.rect.x), int(on.rect.y), width, height};
  const SDL_Rect target{0, 0, int(on.target.x), int(on.target.y)};
  SDL_Rect lands{};
  if (!SDL_IntersectRect(&placed, &target, &lands)) return std::nullopt;
  return lands;
}

bool holdsShown(const PicturePart& part, const PictureOnTarget* on) {
  const std::optional<SDL_Rect> shown = on ? shownArea(*on, part.width, part.height) : std::nullopt;
  if (!shown) return false;
  SDL_Rect both{};
  // The part holds the shown area exactly when intersecting the two leaves that area unchanged.
  return SDL_IntersectRect(&*shown, &part.area, &both) && SDL_RectEquals(&both, &*shown);
}

SDL_FRect partRect(const SDL_FRect& rect, const PicturePart& part) {
  // A 1000-pixel-wide picture drawn 500 wide gives 0.5, so a part starting at 200 lands 100 right
  // of rect.x.
  const float across = rect.w / float(part.width), down = rect.h / float(part.height);
  return {rect.x + float(part.area.x) * across, rect.y + float(part.area.y) * down, float(part.area.w) * across,
          float(part.area.h) * down};
}

}  // namespace farm
