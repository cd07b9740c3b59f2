/*
 * Draws a scene with SDL's software renderer into a 32-bit surface in memory, which can then be
 * saved as a PNG or read pixel by pixel. The constructor makes the surface, the SDL renderer on it
 * and the scene renderer on that, so their order is fixed. The pixels show a scene only after
 * draw.
 */
#include "frontend/offscreen_target.h"

#include <stdexcept>

#include <SDL_image.h>

#include "frontend/screenshot.h"

namespace farm {

OffscreenTarget::OffscreenTarget(int width, int height, std::filesystem::path assetsDir, LogSink log,
                                 const PictureStore* prepared)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
  if (!surface_) throw std::runtime_error(std::string("no offscreen surface: ") + SDL_GetError());
  sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!sdlRenderer_) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG);
  renderer_ = std::make_unique<Renderer>(sdlRenderer_.get(), std::move(assetsDir), std::move(log), prepared);
}

void OffscreenTarget::draw(const Scene& scene, const std::vector<Particle>& particles,
                           const std::optional<std::string>& advertCaption, const GameObject* pressed) {
  renderer_->draw(scene, particles, {surface_->w, surface_->h}, advertCaption, pressed);
  // SDL may queue drawing commands; presenting runs them, so the surface is complete when draw
  // returns.
  SDL_RenderPresent(sdlRenderer_.get());
}

bool OffscreenTarget::savePng(const std::string& path, std::string& error) const {
  return writePng(surface_.get(), path, error);
}

Color32 OffscreenTarget::pixel(int x, int y) const {
  Color32 c;
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
  SDL_LockSurface(surface_.get());
  // The pitch counts bytes and may exceed 4 * w, so the row is found before the cast to pixels.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  SDL_UnlockSurface(surface_.get());
  SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace farm
