#pragma once
#include <filesystem>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "frontend/sdl_handles.h"

namespace farm {

// Draws the advert card over a frame: the screen shaded, a bordered card in the middle, its
// caption in the bundled font (else the system's DejaVu). The caption's texture is kept
// while the caption and the target's height stay.
class AdvertCardView {
 public:
  explicit AdvertCardView(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
  ~AdvertCardView();
  AdvertCardView(const AdvertCardView&) = delete;
  AdvertCardView& operator=(const AdvertCardView&) = delete;

  // On `target`, `pixels` across and up.
  void draw(SDL_Renderer* target, const std::string& caption, glm::vec2 pixels);

 private:
  SDL_Texture* captionTexture(SDL_Renderer* target, const std::string& caption, int height);

  std::filesystem::path assetsDir_;
  bool ttf_ = false;
  FontHandle font_;
  int fontHeight_ = 0;
  std::string caption_;
  TextureHandle captionTexture_;
};

}  // namespace farm
