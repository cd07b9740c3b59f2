/*
 * Draws a shade over the target, a bordered card and a centred caption, all sized from the
 * target's pixels. The caption is rendered to a texture that later draws reuse while text and
 * height stay the same. SDL_ttf and the font are opened only when a caption first needs them;
 * without a texture the card appears blank.
 */
#include "frontend/advert_card_view.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "engine/data/safe_file.h"

namespace farm {

namespace {

constexpr SDL_Color kCardShade{0, 0, 0, 170};
constexpr SDL_Color kCardBorder{240, 150, 40, 255};
constexpr SDL_Color kCardFace{255, 248, 225, 255};
constexpr SDL_Color kCardText{90, 60, 30, 255};

// The bundled font if the assets have one, else the system's DejaVu.
std::filesystem::path findFont(const std::filesystem::path& assetsDir) {
  for (const auto& file : data::filesIn(assetsDir / "fonts"))  // regular files only: a pipe would block
    if (file.extension() == ".ttf") return file;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

void fillRect(SDL_Renderer* r, SDL_Color c, const SDL_FRect& rect) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &rect);
}

}  // namespace

// The font has to close while SDL_ttf is still running, so it is released here rather than by the
// member destructors, which run after this body.
AdvertCardView::~AdvertCardView() {
  captionTexture_.reset();
  font_.reset();
  if (ttf_) TTF_Quit();
}

void AdvertCardView::draw(SDL_Renderer* target, const std::string& caption, glm::vec2 pixels) {
  fillRect(target, kCardShade, {0, 0, pixels.x, pixels.y});
  const SDL_FRect card{pixels.x * 0.15f, pixels.y * 0.2f, pixels.x * 0.7f, pixels.y * 0.6f};
  const float border = std::max(4.0f, pixels.y * 0.012f);
  fillRect(target, kCardBorder, card);
  fillRect(target, kCardFace, {card.x + border, card.y + border, card.w - 2 * border, card.h - 2 * border});
  SDL_Texture* text = captionTexture(target, caption, static_cast<int>(pixels.y * 0.06f));
  if (!text) return;
  int w = 0, h = 0;
  SDL_QueryTexture(text, nullptr, nullptr, &w, &h);
  // Only ever shrinks: on a 1000 x 500 target the card is 700 wide with a border of 6, leaving
  // 676, so text 1352 wide is halved.
  const float fit = std::min(1.0f, (card.w - 4 * border) / std::max(w, 1));
  const SDL_FRect at{card.x + (card.w - w * fit) / 2, card.y + (card.h - h * fit) / 2, w * fit, h * fit};
  SDL_RenderCopyF(target, text, nullptr, &at);
}

SDL_Texture* AdvertCardView::captionTexture(SDL_Renderer* target, const std::string& caption, int height) {
  if (captionTexture_ && caption == caption_ && height == fontHeight_) return captionTexture_.get();
  if (!ttf_) ttf_ = TTF_Init() == 0;
  if (!ttf_ || caption.empty()) return nullptr;
  if (!font_ || height != fontHeight_) {
    font_.reset(TTF_OpenFont(findFont(assetsDir_).string().c_str(), std::max(height, 8)));
    // Keeps the height asked for, not the minimum of 8 used for opening, so a repeated request for
    // 5 matches and the font isn't reopened.
    fontHeight_ = height;
  }
  if (!font_) return nullptr;
  SurfaceHandle surface(TTF_RenderUTF8_Blended(font_.get(), caption.c_str(), kCardText));
  captionTexture_.reset(surface ? SDL_CreateTextureFromSurface(target, surface.get()) : nullptr);
  caption_ = caption;
  return captionTexture_.get();
}

}  // namespace farm
