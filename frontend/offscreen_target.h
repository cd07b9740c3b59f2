#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "frontend/renderer.h"
#include "frontend/sdl_handles.h"

namespace farm {

// A software renderer drawing into a plain surface: needs no window or display,
// and gives the same pixels on every machine.
class OffscreenTarget {
 public:
  // Throws std::runtime_error if SDL cannot make the surface or renderer.
  // `prepared`: draw as the window build does, from pictures prepared ahead.
  OffscreenTarget(int width, int height, std::filesystem::path assetsDir, LogSink log = {},
                  const PictureStore* prepared = nullptr);

  void draw(const Scene& scene, const std::vector<Particle>& particles,
            const std::optional<std::string>& advertCaption = std::nullopt, const GameObject* pressed = nullptr);
  bool savePng(const std::string& path, std::string& error) const;

  // The colour at (x, y) in SDL pixels (origin top-left).
  Color32 pixel(int x, int y) const;
  SDL_Surface* surface() const { return surface_.get(); }
  Renderer& renderer() { return *renderer_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

 private:
  SurfaceHandle surface_;
  RendererHandle sdlRenderer_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace farm
