/*
 * Chooses the pixel format opaque pictures are kept in and rewrites their pixels to it.
 */
#include "frontend/solid_format.h"

namespace farm {

Uint32 solidFormatOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The window's surface is asked for only on a software renderer; a null renderer, a failed query
  // or a GPU one settles for ARGB8888.
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
    return SDL_PIXELFORMAT_ARGB8888;
  // A renderer drawing onto a surface of its own has no window: its target is not known.
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  return target ? solidFormatFor(target->format->format) : Uint32(SDL_PIXELFORMAT_ARGB8888);
}

Uint32 solidFormatFor(Uint32 target) {
  return target == SDL_PIXELFORMAT_RGB888 || target == SDL_PIXELFORMAT_BGR888 ? target
                                                                              : Uint32(SDL_PIXELFORMAT_ARGB8888);
}

void makeSolid(Uint32 format, Uint32* pixels, std::size_t count) {
  if (format == SDL_PIXELFORMAT_RGB888) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] &= 0x00ffffffu;
  } else if (format == SDL_PIXELFORMAT_BGR888) {
    for (std::size_t i = 0; i < count; ++i) {
      const Uint32 p = pixels[i];
      // 0xff112233 becomes 0x00332211: green stays, red and blue trade places, alpha is dropped.
      pixels[i] = (p & 0x0000ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
  }
}

}  // namespace farm
