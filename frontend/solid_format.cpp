#include "frontend/solid_format.h"

namespace farm {

Uint32 solidFormatOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return SDL_PIXELFORMAT_ARGB8888;
  // A renderer drawing onto a surface of its own has no window: its target is not known.
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  return target && target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

void makeSolid(Uint32* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] &= 0x00ffffffu;
}

}  // namespace farm
