#include "frontend/solid_format.h"

namespace farm {

Uint32 solidFormatOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return SDL_PIXELFORMAT_ARGB8888;
  // A renderer drawing onto a surface of its own has no window: its target is not known.
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  return target && target->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                     : SDL_PIXELFORMAT_ARGB8888;
}

SDL_Surface* solidPixels(const SDL_Surface& argb, Uint32 format) {
  return SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&argb), format, 0);
}

}  // namespace farm
