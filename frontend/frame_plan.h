#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace farm {

// One picture, particle or plain quad as a frame draws it, in drawing order.
struct DrawItem {
  std::array<glm::vec2, 4> corners;  // target pixels, counter-clockwise from bottom-left
  SDL_Color color;
  SDL_Texture* texture = nullptr;  // none: a plain quad of `color`
  SDL_Rect bounds{};               // every pixel it may touch, a little more
  // Drawn within a clip rectangle, its pixels there come out as if drawn whole: a plain fill, or
  // an upright copy at its texture's own size. SDL scales, turns and mirrors with steps found
  // from the clipped rectangle, so those are drawn whole or not at all.
  bool clipsExactly = false;
  // Where an upright copy on the software renderer lands in whole pixels, scaled or not (none:
  // empty): its pixels change only when this does.
  SDL_Rect placed{};

  bool operator==(const DrawItem& other) const;
};

// Everything a frame puts on the screen, so the next can be compared with it.
struct FramePlan {
  glm::vec2 pixels{0, 0};
  std::size_t scene = 0;  // which scene, by the renderer's count of scenes seen
  std::vector<DrawItem> items;
  std::optional<std::string> caption;  // the advert card over it all
  std::size_t texturesMade = 0;        // a texture made since may stand where a freed one stood
  bool backdropCovers = false;         // the first item is an opaque picture over the whole target
};

// Where the target has to be drawn again when `next` follows `shown`: empty when the two are the
// same, none when it is simplest to draw all of it. The areas lie on the target, and an item that
// must be drawn whole lies wholly inside one of them. `withinShare` of the target's pixels at most.
std::optional<std::vector<SDL_Rect>> changedAreas(const FramePlan& shown, const FramePlan& next,
                                                  double withinShare = 0.5);

// The target pixels a quad may touch, with a margin for SDL's rounding, cut to the target.
SDL_Rect boundsOf(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels);

}  // namespace farm
