#include "frontend/frame_plan.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace farm {

namespace {

// SDL cuts float rectangles to whole pixels and a turned copy may spill over its corners by one.
constexpr float kMarginPixels = 2.0f;

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out;
  SDL_UnionRect(&a, &b, &out);
  return out;
}

// Joins `rect` into the areas, with every area it overlaps, until none overlaps another.
void add(std::vector<SDL_Rect>& areas, SDL_Rect rect) {
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = areas.begin(); it != areas.end(); ++it)
      if (overlap(*it, rect)) {
        rect = joined(*it, rect);
        areas.erase(it);
        grew = true;
        break;
      }
  }
  areas.push_back(rect);
}

// An item drawn whole that reaches into an area, but not from inside one, joins it: until none does.
void takeInWholeItems(std::vector<SDL_Rect>& areas, const std::vector<DrawItem>& items) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const DrawItem& item : items) {
      if (item.clipsExactly || item.bounds.w <= 0 || item.bounds.h <= 0) continue;
      const bool touches = std::any_of(areas.begin(), areas.end(),
                                       [&](const SDL_Rect& a) { return overlap(a, item.bounds); });
      const bool within = std::any_of(areas.begin(), areas.end(),
                                      [&](const SDL_Rect& a) { return inside(item.bounds, a); });
      if (touches && !within) {
        add(areas, item.bounds);
        grew = true;
      }
    }
  }
}

}  // namespace

// An upright copy is cut to whole pixels: a fish swimming a third of a pixel a frame looks
// the same on two frames of three.
bool DrawItem::operator==(const DrawItem& other) const {
  if (texture != other.texture || !sameColor(color, other.color)) return false;
  if (texture && !SDL_RectEmpty(&placed) && !SDL_RectEmpty(&other.placed))
    return SDL_RectEquals(&placed, &other.placed) == SDL_TRUE;
  return corners == other.corners;
}

SDL_Rect boundsOf(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels) {
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  lo = glm::max(glm::floor(lo - kMarginPixels), glm::vec2(0.0f));
  hi = glm::min(glm::ceil(hi + kMarginPixels), pixels);
  if (!(hi.x > lo.x && hi.y > lo.y)) return {0, 0, 0, 0};
  return {int(lo.x), int(lo.y), int(hi.x - lo.x), int(hi.y - lo.y)};
}

std::optional<std::vector<SDL_Rect>> changedAreas(const FramePlan& shown, const FramePlan& next, double withinShare) {
  if (shown.pixels != next.pixels || shown.scene != next.scene || shown.texturesMade != next.texturesMade ||
      shown.caption || next.caption || shown.items.size() != next.items.size() ||
      shown.backdropCovers != next.backdropCovers)
    return std::nullopt;
  std::vector<SDL_Rect> areas;
  for (std::size_t i = 0; i < next.items.size(); ++i) {
    if (shown.items[i] == next.items[i]) continue;
    for (const SDL_Rect& r : {shown.items[i].bounds, next.items[i].bounds})
      if (r.w > 0 && r.h > 0) add(areas, r);
  }
  takeInWholeItems(areas, next.items);
  double drawn = 0;
  for (const SDL_Rect& r : areas) drawn += double(r.w) * double(r.h);
  if (drawn > withinShare * double(next.pixels.x) * double(next.pixels.y)) return std::nullopt;
  return areas;
}

}  // namespace farm
