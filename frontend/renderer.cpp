#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "frontend/pixel_rows.h"
#include "platform/button.h"

namespace farm {

namespace {

// Texture coordinates of the corners: SDL textures run top-down.
constexpr std::array<glm::vec2, 4> kTexCoords{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

SDL_Color toSdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }

// A held button sinks a shade, so every press answers at once.
constexpr float kPressedShade = 0.8f;

SDL_Color shaded(SDL_Color c) {
  auto shade = [](Uint8 v) { return static_cast<Uint8>(float(v) * kPressedShade); };
  return {shade(c.r), shade(c.g), shade(c.b), c.a};
}

// The tint of the nearest disabled button at or above the object: its picture and the ones on
// it show that the button will not answer.
SDL_Color tintedWhileDisabled(const GameObject& object, SDL_Color c) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Button* button = o->button();
    if (!button || button->enabled()) continue;
    const Color32 t = button->disabledTint;
    auto mul = [](Uint8 v, std::uint8_t by) { return static_cast<Uint8>(unsigned(v) * by / 255u); };
    return {mul(c.r, t.r), mul(c.g, t.g), mul(c.b, t.b), mul(c.a, t.a)};
  }
  return c;
}

// Where a quad is drawn as an upright, unmirrored rectangle on a target of `pixels`; none otherwise.
std::optional<PictureOnTarget> uprightOn(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels);

void fillRect(SDL_Renderer* r, SDL_Color c, const SDL_FRect& rect) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &rect);
}

}  // namespace

bool quadOnTarget(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels) {
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return hi.x >= 0 && hi.y >= 0 && lo.x <= pixels.x && lo.y <= pixels.y;
}

std::array<glm::vec2, 4> cornersOf(const glm::mat4& world, const Image& image, const ScreenView& view) {
  const glm::vec2 lo = image.lowCorner(), hi = image.highCorner();
  const std::array<glm::vec2, 4> local{{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}};
  std::array<glm::vec2, 4> corners;
  for (std::size_t i = 0; i < local.size(); ++i)
    corners[i] = view.toTarget(glm::vec3(world * glm::vec4(local[i], 0.0f, 1.0f)));
  return corners;
}

bool atOwnSize(const SDL_FRect& rect, int width, int height) {
  return std::abs(rect.w - float(width)) < 0.5f && std::abs(rect.h - float(height)) < 0.5f;
}

bool coversTarget(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels) {
  // Upright: each edge runs along x or along y, then its corners bound it.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec2 edge = corners[(i + 1) % corners.size()] - corners[i];
    if (std::abs(edge.x) > 1e-3f && std::abs(edge.y) > 1e-3f) return false;
  }
  const glm::vec2 lo = glm::min(corners[0], corners[2]), hi = glm::max(corners[0], corners[2]);
  // Half a pixel in from the edges is enough: the copy rounds to whole pixels.
  return lo.x <= 0.5f && lo.y <= 0.5f && hi.x >= pixels.x - 0.5f && hi.y >= pixels.y - 0.5f;
}

float pixelsAcross(const glm::mat4& world, const Image& image, const ScreenView& view) {
  return std::max(glm::length(glm::vec3(world[0])) * image.size.x, glm::length(glm::vec3(world[1])) * image.size.y) *
         view.pixelsPerUnit();
}

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path assetsDir, LogSink log, const PictureStore* prepared)
    : target_(target),
      textures_(target, assetsDir, std::move(log), prepared),
      card_(std::move(assetsDir)),
      preload_(prepared && !prepared->empty()) {
  SDL_RendererInfo info{};
  software_ = target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  straightIntoWindow_ = software_ && SDL_RenderGetWindow(target) && putPixelsMatchesSdl();
}

void Renderer::draw(const Scene& scene, const std::vector<Particle>& particles, glm::vec2 pixels,
                    const std::optional<std::string>& advertCaption, const GameObject* pressed) {
  plan(scene, particles, pixels, advertCaption, pressed);
  drawPlanned();
}

void Renderer::plan(const Scene& scene, const std::vector<Particle>& particles, glm::vec2 pixels,
                    const std::optional<std::string>& advertCaption, const GameObject* pressed) {
  plan(scene, DrawList::of(scene, pixels), particles, pixels, advertCaption, pressed);
}

void Renderer::plan(const Scene& scene, const DrawList& drawn, const std::vector<Particle>& particles, glm::vec2 pixels,
                    const std::optional<std::string>& advertCaption, const GameObject* pressed) {
  finishBackdrop();
  const ScreenView view(scene.camera, pixels);
  noticeScene(scene, view);
  shown_ = true;
  pixels_ = pixels;
  next_.pixels = pixels;
  next_.scene = scenesSeen_;
  next_.items.clear();
  next_.caption = advertCaption;
  moving_.nextFrame();
  for (const DrawnImage& image : drawn.images()) planImage(image, view, pressed && image.object->isWithin(*pressed));
  for (const Particle& p : particles) planParticle(p, view);
  next_.texturesMade = textures_.made();
  next_.backdropCovers = backdrop_ || (!next_.items.empty() && covers(next_.items.front()));
}

std::optional<std::vector<SDL_Rect>> Renderer::changes() const {
  if (!drawnWhole_) return std::nullopt;
  return changedAreas(drawn_, next_);
}

void Renderer::drawPlanned(const std::optional<std::vector<SDL_Rect>>& areas) {
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  if (areas && software_ && drawnWhole_) {
    SDL_Surface* const straight = straightTarget();
    for (const SDL_Rect& area : *areas) drawArea(area, straight);
  } else {
    drawWhole();
  }
  std::swap(drawn_, next_);
  drawnWhole_ = true;
  backdropStraight_ = false;
}

void Renderer::drawWhole() {
  // A backdrop put straight is there already, over all of the target.
  cleared_ = backdrop_.has_value();
  for (std::size_t i = backdrop_ ? 1 : 0; i < next_.items.size(); ++i) drawItem(next_.items[i]);
  if (next_.caption) {
    clearUnlessCovered(false);
    card_.draw(target_, *next_.caption, next_.pixels);
  }
  clearUnlessCovered(false);
}

namespace {

bool untinted(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// A picture's pixels readable in place: the software renderer's streaming textures are its surfaces.
struct LockedTexture {
  SDL_Texture* texture;
  const Uint32* pixels = nullptr;
  std::ptrdiff_t pitch = 0;  // in pixels
  Uint32 format = 0;
  int w = 0, h = 0;

  explicit LockedTexture(SDL_Texture* t) : texture(t) {
    void* at = nullptr;
    int bytes = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || SDL_LockTexture(texture, nullptr, &at, &bytes) != 0)
      return;
    pixels = static_cast<const Uint32*>(at);
    pitch = bytes / 4;
  }
  ~LockedTexture() {
    if (pixels) SDL_UnlockTexture(texture);
  }
  LockedTexture(const LockedTexture&) = delete;
  LockedTexture& operator=(const LockedTexture&) = delete;
};

PlacedPixels placedPixels(const LockedTexture& picture, const SDL_Rect& at) {
  return {picture.pixels, picture.pitch, at.x, at.y};
}

// An item of an area, and how it is put straight when it is.
struct AreaItem {
  const DrawItem* item;
  SDL_Rect at;                        // where its texture lands (Renderer::landing)
  std::vector<StraightPiece> pieces;  // none when SDL draws it
  bool straight = false;
};

// The solid pieces at their own size of the items after the `i`th, which will cover what is under them.
void coversAfter(const std::vector<AreaItem>& items, std::size_t i, std::vector<SDL_Rect>& covers) {
  covers.clear();
  for (std::size_t j = i + 1; j < items.size(); ++j)
    for (const StraightPiece& p : items[j].pieces)
      if (p.op != PixelOp::Blend && items[j].item->clipsExactly) covers.push_back(p.to);
}

// The pictures and the target are seldom in the cache by the next frame: every piece's first rows
// are asked for at once, before any is put.
void fetchArea(const std::vector<AreaItem>& items, const TargetPixels& into) {
  for (const AreaItem& a : items) {
    if (!a.straight || !a.item->clipsExactly) continue;
    if (const LockedTexture picture(a.item->texture); picture.pixels)
      fetchPicture(placedPixels(picture, a.at), a.pieces, into);
  }
}

}  // namespace

// Within the area, everything that touches it, over the background: the same pixels there as a
// whole frame gives, the rest of the target as the last frame left it. What can go straight
// into the target's pixels does, in pieces; a pixel a later solid piece covers is not put first.
void Renderer::drawArea(const SDL_Rect& area, SDL_Surface* straight) {
  SDL_RenderSetClipRect(target_, &area);
  bool queued = clearArea(area);  // SDL holds drawing not done yet, which must land first
  const SDL_Rect target{0, 0, straight ? straight->w : 0, straight ? straight->h : 0};
  SDL_Rect within{};
  const bool anyStraight = straight && SDL_IntersectRect(&area, &target, &within);
  std::vector<AreaItem> items;
  for (const DrawItem& item : next_.items) {
    if (!SDL_HasIntersection(&item.bounds, &area)) continue;
    AreaItem& a = items.emplace_back(AreaItem{&item, landing(item), {}, false});
    a.straight = anyStraight && planStraight(item, a.at, within, a.pieces);
  }
  const TargetPixels into{anyStraight ? static_cast<Uint32*>(straight->pixels) : nullptr,
                          anyStraight ? straight->pitch / 4 : 0};
  fetchArea(items, into);
  std::vector<SDL_Rect> covers;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AreaItem& a = items[i];
    if (!a.straight) {
      drawItem(*a.item);
      queued = true;
      continue;
    }
    if (queued) SDL_RenderFlush(target_);
    queued = false;
    ++putStraight_;
    coversAfter(items, i, covers);
    const LockedTexture picture(a.item->texture);
    if (!picture.pixels) continue;
    if (a.item->clipsExactly)
      putPicture(placedPixels(picture, a.at), a.pieces, covers, into);
    else
      putScaledPicture(placedPixels(picture, a.at), a.pieces, into);
  }
  SDL_RenderSetClipRect(target_, nullptr);
}

// The background's colour under an area no backdrop covers; whether SDL still holds that fill.
bool Renderer::clearArea(const SDL_Rect& area) {
  cleared_ = true;
  if (next_.backdropCovers) return false;
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  SDL_RenderFillRect(target_, &area);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  return true;
}

SDL_Surface* Renderer::straightTarget() const {
  if (!software_ || !putPixelsMatchesSdl()) return nullptr;
  SDL_Surface* pixels = straightInto_;
  if (straightIntoWindow_)
    if (SDL_Window* window = SDL_RenderGetWindow(target_)) pixels = SDL_GetWindowSurface(window);
  if (!pixels || pixels->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(pixels) || !pixels->pixels ||
      SDL_GetRenderTarget(target_))
    return nullptr;
  // SDL would move and scale what it draws by these; the game sets neither.
  SDL_Rect viewport{};
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetViewport(target_, &viewport);
  SDL_RenderGetScale(target_, &scaleX, &scaleY);
  if (viewport.x != 0 || viewport.y != 0 || scaleX != 1.0f || scaleY != 1.0f) return nullptr;
  return pixels;
}

// The clear comes just before the first drawing, which is the same as first of all, and
// is left out when that drawing is an opaque picture over the whole target (a background):
// the software renderer then fills 2 million pixels a frame for nothing.
void Renderer::clearUnlessCovered(bool covered) {
  if (cleared_) return;
  cleared_ = true;
  if (covered) return;
  SDL_SetRenderDrawColor(target_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  SDL_RenderClear(target_);
}

std::vector<PictureUse> picturesOf(const Scene& scene, const ScreenView& view) {
  std::vector<PictureUse> uses;
  for (const auto& object : scene.objects()) {
    if (const Image* image = object->image(); image && !image->picture.empty())
      uses.push_back({image->picture, pixelsAcross(object->localToWorld(), *image, view)});
    if (const ParticleEmitter* emitter = object->particles(); emitter && !emitter->settings.picture.empty())
      uses.push_back({emitter->settings.picture, emitter->settings.size * view.pixelsPerUnit()});
  }
  return uses;
}

void Renderer::noticeScene(const Scene& scene, const ScreenView& view) {
  if (!newScene_) return;
  newScene_ = false;
  ++scenesSeen_;
  shown_ = false;
  moving_.forget();
  prepareScene(scene, view);
}

void Renderer::prepareScene(const Scene& scene, const ScreenView& view) {
  const std::vector<PictureUse> uses = picturesOf(scene, view);
  std::set<std::string> pictures;
  for (const PictureUse& use : uses) pictures.insert(use.picture);
  textures_.keepOnly(pictures);
  if (!preload_) return;
  // What the first frame shows is read first, the hidden rest after it.
  const DrawList list = DrawList::of(scene, view.pixels());
  for (const DrawnImage& drawn : list.images())
    if (!drawn.image->picture.empty())
      textures_.prefetch(drawn.image->picture, pixelsAcross(drawn.world, *drawn.image, view));
  for (const PictureUse& use : uses) textures_.prefetch(use.picture, use.pixels);
}

bool Renderer::preloadHidden(double seconds) { return textures_.collectReady(seconds); }

bool Renderer::readyToShow(const Scene& scene, glm::vec2 pixels, double seconds) {
  const ScreenView view(scene.camera, pixels);
  noticeScene(scene, view);
  if (shown_) return true;  // what it holds that is still being read comes as it can
  const std::size_t madeBefore = textures_.made();
  const double frequency = double(SDL_GetPerformanceFrequency());
  const Uint64 deadline = SDL_GetPerformanceCounter() + Uint64(std::max(seconds, 0.0) * frequency);
  bool ready = true;
  const DrawList list = DrawList::of(scene, pixels);
  for (const DrawnImage& drawn : list.images()) {
    const Image& image = *drawn.image;
    if (image.picture.empty() || image.color().a == 0) continue;
    if (!quadOnTarget(cornersOf(drawn.world, image, view), view.pixels())) continue;
    ready = textures_.readyFor(image.picture, pixelsAcross(drawn.world, image, view), deadline) && ready;
  }
  // Then the hidden ones, so that none is made on a frame of play later either.
  const Uint64 now = SDL_GetPerformanceCounter();
  ready = ready && textures_.collectReady(now < deadline ? double(deadline - now) / frequency : 0.0);
  // Shown on a frame of its own: this one has spent its time making textures.
  return ready && textures_.made() == madeBefore;
}

void Renderer::planImage(const DrawnImage& drawn, const ScreenView& view, bool darker) {
  const Image& image = *drawn.image;
  if (image.color().a == 0) return;
  glm::mat4 world = drawn.world;
  world[3] += glm::vec4(image.drawnOffset, 0.0f, 0.0f);  // a tap answer's wiggle
  const SDL_Color color = tintedWhileDisabled(*drawn.object, toSdl(image.color()));
  const std::array<glm::vec2, 4> corners = cornersOf(world, image, view);
  if (!quadOnTarget(corners, view.pixels())) return;
  const float across = pixelsAcross(world, image, view);
  const std::optional<PictureOnTarget> on = uprightOn(corners, view.pixels());
  if (on && planBackdropStraight(image.picture, across, corners, darker ? shaded(color) : color, *on)) return;
  SDL_Texture* texture = image.picture.empty() ? nullptr : textures_.get(image.picture, across, on ? &*on : nullptr);
  next_.items.push_back(itemOf(corners, darker ? shaded(color) : color, texture));
  const DrawItem& item = next_.items.back();
  const bool scaledCopy = texture && software_ && !item.clipsExactly && !SDL_RectEmpty(&item.placed);
  if (scaledCopy && moving_.steady(drawn.image, TextureCache::neededFor(across), corners))
    textures_.ownSize(image.picture, across);
}

void Renderer::planParticle(const Particle& p, const ScreenView& view) {
  const float half = p.size * 0.5f;
  const std::array<glm::vec2, 4> offsets{{{-half, -half}, {half, -half}, {half, half}, {-half, half}}};
  Color32 color = p.color;
  color.a = static_cast<std::uint8_t>(std::clamp(p.alpha, 0.0f, 255.0f));
  if (color.a == 0) return;
  std::array<glm::vec2, 4> corners;
  for (std::size_t i = 0; i < offsets.size(); ++i) corners[i] = view.toTarget(p.position + glm::vec3(offsets[i], 0.0f));
  if (!quadOnTarget(corners, view.pixels())) return;
  SDL_Texture* texture = p.picture.empty() ? nullptr : textures_.get(p.picture, p.size * view.pixelsPerUnit());
  next_.items.push_back(itemOf(corners, toSdl(color), texture));
}

namespace {

// How SDL is asked to draw a quad: a rectangle on screen (any turn, mirror or scale without
// shear) is a plain copy or fill, anything else triangles.
struct Placement {
  bool rectangle = false;
  SDL_FRect rect{};
  double degrees = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  bool tooSmall = false;

  bool upright() const { return flip == SDL_FLIP_NONE && std::abs(degrees) < 1e-3; }
  bool squareToAxes() const { return std::abs(std::remainder(degrees, 90.0)) < 1e-3; }
};

Placement placementOf(const std::array<glm::vec2, 4>& corners) {
  Placement p;
  const glm::vec2 across = corners[1] - corners[0], up = corners[3] - corners[0];
  const float width = glm::length(across), height = glm::length(up);
  p.tooSmall = width < 0.01f || height < 0.01f;
  if (p.tooSmall || std::abs(glm::dot(across, up)) >= 1e-3f * width * height) return p;
  p.rectangle = true;
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  p.rect = {centre.x - width / 2, centre.y - height / 2, width, height};
  const float angle = std::atan2(across.y, across.x);
  // The picture's top-to-bottom must run against `up`; otherwise it is mirrored.
  const glm::vec2 down{-std::sin(angle), std::cos(angle)};
  p.flip = glm::dot(down, up) > 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  p.degrees = double(angle) * 180.0 / 3.14159265358979323846;
  return p;
}

std::optional<PictureOnTarget> uprightOn(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels) {
  const Placement at = placementOf(corners);
  if (!at.rectangle || at.tooSmall || !at.upright()) return std::nullopt;
  return PictureOnTarget{at.rect, pixels};
}

// Where drawInPatches puts the patches of a `w` x `h` texture drawn on `rect`: the picture lands
// where SDL would put it whole, and each patch edge is found from it in whole pixels, so patches
// meet exactly.
struct PatchGrid {
  long left, top, across, down;
  int w, h;

  PatchGrid(const SDL_FRect& rect, int width, int height) : left(long(rect.x)), top(long(rect.y)), w(width), h(height) {
    const bool ownSize = atOwnSize(rect, w, h);
    across = ownSize ? w : long(rect.w);
    down = ownSize ? h : long(rect.h);
  }
  // Where copyPicture put a picture not at its own size (`rect` cut to whole pixels).
  PatchGrid(const SDL_Rect& placed, int width, int height)
      : left(placed.x), top(placed.y), across(placed.w), down(placed.h), w(width), h(height) {}
  // Empty when the patch comes to no pixel.
  SDL_Rect place(const SDL_Rect& from) const {
    const auto edge = [](long origin, long drawn, int own, int pixel) {
      return int(origin + long(pixel) * drawn / own);
    };
    const int x0 = edge(left, across, w, from.x), x1 = edge(left, across, w, from.x + from.w);
    const int y0 = edge(top, down, h, from.y), y1 = edge(top, down, h, from.y + from.h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

// Every pixel a picture drawn in patches touches, cut to the target: where its patches lie (the
// edges grow with the pixel, so their bounds land around every patch), not its clear margins.
SDL_Rect patchedBounds(const SDL_Rect& shown, const PatchGrid& grid, glm::vec2 pixels) {
  const SDL_Rect bounds = grid.place(shown), target{0, 0, int(pixels.x), int(pixels.y)};
  SDL_Rect cut{0, 0, 0, 0};
  return SDL_IntersectRect(&bounds, &target, &cut) ? cut : SDL_Rect{0, 0, 0, 0};
}

// Mirrored left to right (half a turn about y), as SDL would be asked to draw it: half a turn
// round and flipped top to bottom.
bool mirroredAcross(const Placement& at) {
  return at.rectangle && !at.tooSmall && at.flip == SDL_FLIP_VERTICAL &&
         std::abs(std::abs(std::remainder(at.degrees, 360.0)) - 180.0) < 1e-3;
}

}  // namespace

DrawItem Renderer::itemOf(std::array<glm::vec2, 4> corners, SDL_Color color, SDL_Texture* texture) {
  Placement at = placementOf(corners);
  // The software renderer draws such a picture upright from a mirrored copy: a plain copy
  // instead of its rotating path, and in patches.
  if (texture && software_ && mirroredAcross(at))
    if (SDL_Texture* mirror = textures_.cache().mirrored(texture)) {
      texture = mirror;
      corners = {corners[1], corners[0], corners[3], corners[2]};
      at = placementOf(corners);
    }
  DrawItem item{corners, color, texture, boundsOf(corners, pixels_), false};
  int w = 0, h = 0;
  if (!texture) {
    item.clipsExactly = at.tooSmall || (at.rectangle && at.squareToAxes());
  } else if (!at.tooSmall && at.rectangle && at.upright() && software_ &&
             textures_.cache().pictureSize(texture, w, h)) {
    // As copyPicture and drawInPatches place it: SDL cuts the rectangle to whole pixels, and
    // draws a copy cut to its texture's size as one at its own size.
    item.clipsExactly = atOwnSize(at.rect, w, h);
    item.placed = item.clipsExactly ? SDL_Rect{int(at.rect.x), int(at.rect.y), w, h}
                                    : SDL_Rect{int(at.rect.x), int(at.rect.y), int(at.rect.w), int(at.rect.h)};
    const bool copied = color.a == 255 && textures_.cache().opaque(texture);
    if (const PictureCover* cover = copied ? nullptr : textures_.cache().cover(texture))
      item.bounds = patchedBounds(cover->shown(), PatchGrid(at.rect, w, h), pixels_);
  } else {
    item.clipsExactly = at.tooSmall;  // drawn nowhere
  }
  return item;
}

// Put at once, while the workers read the frame's other pictures. Where it cannot go so (a broken
// file, perhaps with rows put), it is planned as any other, its texture read now, and drawn over
// them or over a clear, its fault told as ever.
bool Renderer::planBackdropStraight(const std::string& picture, float across, const std::array<glm::vec2, 4>& corners,
                                    SDL_Color color, const PictureOnTarget& on) {
  if (!backdropStraight_ || drawnWhole_ || !next_.items.empty() || picture.empty() || !untinted(color) ||
      !coversTarget(corners, pixels_))
    return false;
  SDL_Surface* const target = straightTarget();
  const std::optional<int> size = target ? textures_.readHereAt(picture, across, on) : std::nullopt;
  if (!size) return false;
  SDL_RenderFlush(target_);  // nothing SDL still holds may land over it
  if (!textures_.putInto(*target, picture, *size, on)) return false;
  ++putStraight_;
  backdrop_ = StraightBackdrop{picture, across, on, corners, color};
  next_.items.push_back(itemOf(corners, color, nullptr));
  return true;
}

// The frame drawn holds the backdrop as its texture draws it, which is what was put, so the next
// frame draws only where it changes. A texture that would draw otherwise (the file broken
// meanwhile) has the next frame drawn whole.
void Renderer::finishBackdrop() {
  if (!backdrop_) return;
  const StraightBackdrop b = std::move(*backdrop_);
  backdrop_.reset();
  if (drawn_.items.empty()) return;
  const std::size_t madeBefore = textures_.made();
  const DrawItem item = itemOf(b.corners, b.color, textures_.get(b.picture, b.across, &b.on));
  if (!covers(item)) {
    drawnWhole_ = false;
    return;
  }
  drawn_.items.front() = item;
  drawn_.backdropCovers = true;
  // Only the backdrop's texture is new since the frame: no other may stand where a freed one stood.
  if (drawn_.texturesMade == madeBefore && textures_.made() == madeBefore + 1) drawn_.texturesMade = madeBefore + 1;
}

bool Renderer::covers(const DrawItem& item) const {
  return item.texture && item.color.a == 255 && textures_.cache().opaque(item.texture) &&
         coversTarget(item.corners, pixels_);
}

void Renderer::drawItem(const DrawItem& item) {
  clearUnlessCovered(covers(item));
  // A quad that is still a rectangle on screen is a plain copy: SDL 2.26's software triangles
  // misread large downscaled textures and crash.
  const Placement at = placementOf(item.corners);
  if (at.tooSmall) return;
  if (at.rectangle) {
    if (item.texture) return copyPicture(item.texture, item.color, at.rect, at.degrees, at.flip);
    if (at.squareToAxes()) {
      const glm::vec2 lo = glm::min(item.corners[0], item.corners[2]), hi = glm::max(item.corners[0], item.corners[2]);
      return fillRect(target_, item.color, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
  }
  SDL_Vertex vertices[4];
  for (std::size_t i = 0; i < 4; ++i)
    vertices[i] = {{item.corners[i].x, item.corners[i].y}, item.color, {kTexCoords[i].x, kTexCoords[i].y}};
  SDL_Texture* const texture = textures_.cache().withAlpha(item.texture);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(target_, texture, vertices, 4, kQuadIndices, 6);
}

void Renderer::copyPicture(SDL_Texture* texture, SDL_Color color, const SDL_FRect& rect, double degrees,
                           SDL_RendererFlip flip) {
  const bool copy = color.a == 255 && textures_.cache().opaque(texture);
  const PicturePart* part = textures_.cache().part(texture);
  // Upright and unmirrored, the plain copy skips the software renderer's rotating path.
  const bool upright = flip == SDL_FLIP_NONE && std::abs(degrees) < 1e-3;
  if (!copy || !upright) texture = textures_.cache().withAlpha(texture);
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  const PictureCover* cover = upright && !copy ? textures_.cache().cover(texture) : nullptr;
  if (cover) return drawInPatches(texture, *cover, rect, color.a == 255);
  // A part of its picture (only ever drawn upright at its own size) lands where that part of
  // the whole would.
  if (part) return copyPart(texture, *part, rect);
  int w = 0, h = 0;
  if (upright && software_ && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && atOwnSize(rect, w, h)) {
    const SDL_Rect at{int(rect.x), int(rect.y), w, h};
    SDL_RenderCopy(target_, texture, nullptr, &at);
  } else if (upright)
    SDL_RenderCopyF(target_, texture, nullptr, &rect);
  else
    SDL_RenderCopyExF(target_, texture, nullptr, &rect, degrees, nullptr, flip);
}

void Renderer::copyPart(SDL_Texture* texture, const PicturePart& part, const SDL_FRect& rect) {
  if (!software_) {
    const SDL_FRect at = partRect(rect, part);
    SDL_RenderCopyF(target_, texture, nullptr, &at);
    return;
  }
  // As the whole is placed: cut to whole pixels at its own size.
  const SDL_Rect at = partPlaced(int(rect.x), int(rect.y), part);
  SDL_RenderCopy(target_, texture, nullptr, &at);
}

// Where an item's texture lands in whole pixels: a part of its picture where that part of the
// whole would (copyPart), any other where the item is placed.
SDL_Rect Renderer::landing(const DrawItem& item) const {
  const PicturePart* part = item.texture ? textures_.cache().part(item.texture) : nullptr;
  if (!part || SDL_RectEmpty(&item.placed)) return item.placed;
  return partPlaced(item.placed.x, item.placed.y, *part);
}

// As copyPicture and drawInPatches draw such a copy, SDL's blitters and all, cut to `within`.
bool Renderer::planStraight(const DrawItem& item, const SDL_Rect& at, const SDL_Rect& within,
                            std::vector<StraightPiece>& pieces) const {
  if (!item.texture || SDL_RectEmpty(&item.placed) || !untinted(item.color)) return false;
  const LockedTexture picture(item.texture);
  if (!picture.pixels) return false;
  const bool copy = textures_.cache().opaque(item.texture);
  const bool argb = picture.format == SDL_PIXELFORMAT_ARGB8888;
  if (!argb && !(copy && picture.format == SDL_PIXELFORMAT_RGB888)) return false;
  const PictureCover* cover = copy ? nullptr : textures_.cache().cover(item.texture);
  if (item.clipsExactly) return planOwnSize(at, picture.w, picture.h, copy, argb, cover, within, pieces);
  // SDL stretches an opaque picture of the target's format by another method; and it scales what
  // crosses the area's edge from steps of the cut rectangle, or through a picture of its own. A
  // part of its picture is only ever drawn at its own size.
  if (!argb || copy || !SDL_RectEquals(&at, &item.placed)) return false;
  const auto add = [&](PixelOp op, const SDL_Rect& from, const SDL_Rect& to) {
    if (SDL_RectEmpty(&to)) return true;
    pieces.push_back({op, to, from});
    SDL_Rect cut{};
    return SDL_IntersectRect(&to, &within, &cut) && SDL_RectEquals(&cut, &to);
  };
  const SDL_Rect whole{0, 0, picture.w, picture.h};
  bool inside = true;
  if (!cover) {
    inside = add(PixelOp::Blend, whole, item.placed);
  } else {
    const PatchGrid grid(item.placed, picture.w, picture.h);
    for (const PictureCover::Patch& patch : cover->patches())
      inside = add(patch.kind == PictureCover::Kind::Solid ? PixelOp::DropAlpha : PixelOp::Blend, patch.area,
                   grid.place(patch.area)) &&
               inside;
  }
  if (!inside) pieces.clear();
  return inside;
}

// As SDL clips a blit: to the area, the picture's pixels staying where they land.
bool Renderer::planOwnSize(const SDL_Rect& at, int w, int h, bool copy, bool argb, const PictureCover* cover,
                           const SDL_Rect& within, std::vector<StraightPiece>& pieces) const {
  if (w != at.w || h != at.h) return false;
  const auto add = [&](PixelOp op, const SDL_Rect& to) {
    if (SDL_Rect cut{}; SDL_IntersectRect(&to, &within, &cut)) pieces.push_back({op, cut});
  };
  if (!cover) {
    add(copy ? (argb ? PixelOp::DropAlpha : PixelOp::Copy) : PixelOp::Blend, at);
    return true;
  }
  for (const PictureCover::Patch& patch : cover->patches())
    add(patch.kind == PictureCover::Kind::Solid ? PixelOp::DropAlpha : PixelOp::Blend,
        {at.x + patch.area.x, at.y + patch.area.y, patch.area.w, patch.area.h});
  return true;
}

// Solid patches first, copied unless the picture is faded, then the mixed ones blended;
// they do not overlap, so the order is free.
void Renderer::drawInPatches(SDL_Texture* texture, const PictureCover& cover, const SDL_FRect& rect, bool solidCopied) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w < 1 || h < 1) return;
  const PatchGrid grid(rect, w, h);
  for (const auto kind : {PictureCover::Kind::Solid, PictureCover::Kind::Mixed}) {
    const bool copied = kind == PictureCover::Kind::Solid && solidCopied;
    SDL_SetTextureBlendMode(texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const PictureCover::Patch& patch : cover.patches()) {
      if (patch.kind != kind) continue;
      const SDL_Rect to = grid.place(patch.area);
      if (!SDL_RectEmpty(&to)) SDL_RenderCopy(target_, texture, &patch.area, &to);
    }
  }
}

}  // namespace farm
