#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/particle_system.h"
#include "engine/core/draw_list.h"
#include "engine/core/game.h"
#include "frontend/advert_card_view.h"
#include "frontend/frame_plan.h"
#include "frontend/moving_pictures.h"
#include "frontend/picture_supply.h"
#include "frontend/screen_view.h"
#include "frontend/sdl_handles.h"
#include "frontend/straight_picture.h"

namespace farm {

// Draws one frame of a scene onto an SDL renderer: its draw list (every enabled image of an
// active object in hierarchy order, last on top) with each image's full transform projected
// flat, then the particles, then the advert card if one shows. A scene it has not drawn
// before is announced to it (sceneShown): it then keeps the textures the new scene shares
// with the last and asks for the rest.
class Renderer : public PresentationListener {
 public:
  static constexpr SDL_Color kBackground{34, 40, 49, 255};

  // With `prepared`, worker threads read every picture of a scene, shown or not,
  // as soon as it loads; its first frame takes what it shows, and the rest become
  // textures over the next frames (`preloadHidden`), so no frame of play waits
  // for a picture.
  Renderer(SDL_Renderer* target, std::filesystem::path assetsDir, LogSink log = {},
           const PictureStore* prepared = nullptr);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // `pixels` is the target's size; the camera is fitted to it. `pressed` is the
  // button held down, drawn a little darker with everything on it.
  void draw(const Scene& scene, const std::vector<Particle>& particles, glm::vec2 pixels,
            const std::optional<std::string>& advertCaption = std::nullopt, const GameObject* pressed = nullptr);

  // The same in two halves, for a window that draws only what changed. `plan` finds what the
  // frame shows (asking for the textures it needs) and draws nothing (but a first backdrop put
  // straight, see putFirstBackdropStraight).
  void plan(const Scene& scene, const std::vector<Particle>& particles, glm::vec2 pixels,
            const std::optional<std::string>& advertCaption = std::nullopt, const GameObject* pressed = nullptr);
  // The same with the scene's draw list as the game built it this frame.
  void plan(const Scene& scene, const DrawList& drawn, const std::vector<Particle>& particles, glm::vec2 pixels,
            const std::optional<std::string>& advertCaption = std::nullopt, const GameObject* pressed = nullptr);
  // What the planned frame changes on the target since the last one drawn: nothing (empty), a
  // few areas, or all of it (none).
  std::optional<std::vector<SDL_Rect>> changes() const;
  // Draws the planned frame: all of it, or on the software renderer, whose target keeps the
  // last frame, only `areas`.
  void drawPlanned(const std::optional<std::vector<SDL_Rect>>& areas = std::nullopt);
  // Where SDL would give the same bytes (see pixel_rows.h), the changed areas' plain copies and
  // blends go straight into the pixels the software renderer draws into: a window's own (found
  // on every frame, as it is made again when the window grows), or `pixels` for a renderer made
  // on a surface. Null: everything through SDL.
  void putStraightInto(SDL_Surface* pixels) {
    straightInto_ = pixels;
    straightIntoWindow_ = false;
  }
  // The next frame drawn whole puts its backdrop, when that is a prepared opaque picture over all
  // of the target with no texture yet, straight into the pixels above (the window's first frame:
  // no texture of it is made and copied before it shows). It is put as it is planned, while the
  // workers read the frame's other pictures. Its texture is made once that frame is up
  // (finishBackdrop), and holds what was put.
  void putFirstBackdropStraight() { backdropStraight_ = true; }
  // Makes the texture of a backdrop put straight, for the frames after; call it once the frame is
  // presented. The next plan does it anyway.
  void finishBackdrop();
  // How many times a picture has been put straight into the target so far.
  std::size_t itemsPutStraight() const { return putStraight_; }
  // The next frame is drawn whole: the target lost what it showed (a window uncovered, resized).
  void forgetDrawn() { drawnWhole_ = false; }
  // The next scene planned or readied is a new one (the first one drawn always is).
  void sceneShown(const Scene&) override { newScene_ = true; }

  // Turns the pictures read ahead into textures until `seconds` of this frame
  // are spent; true once all of them are.
  bool preloadHidden(double seconds);
  // Whether a new scene may be drawn: once every picture it holds is a texture, on a
  // frame that made none. Until then makes textures of the pixels the workers have read,
  // those it shows first, until `seconds` are spent. So neither the frame that first
  // shows a scene nor any later one makes a picture. True for a scene drawn before.
  bool readyToShow(const Scene& scene, glm::vec2 pixels, double seconds);

  // Whether no picture is still being made or read, so the frame can only change by the scene.
  bool settled() const { return textures_.pending() == 0 && shown_; }
  bool software() const { return software_; }
  PictureSupply& textures() { return textures_; }
  bool placeholderDrawn() const { return textures_.placeholderDrawn(); }

 private:
  // A new scene: keeps the textures it shares with the last one, asks for the rest.
  void prepareScene(const Scene& scene, const ScreenView& view);
  // Prepares the scene if it is new.
  void noticeScene(const Scene& scene, const ScreenView& view);
  void planImage(const DrawnImage& drawn, const ScreenView& view, bool darker);
  void planParticle(const Particle& particle, const ScreenView& view);
  DrawItem itemOf(std::array<glm::vec2, 4> corners, SDL_Color color, SDL_Texture* texture);
  // Whether the frame's backdrop went straight into the target: its item then stands in with no
  // texture.
  bool planBackdropStraight(const std::string& picture, float across, const std::array<glm::vec2, 4>& corners,
                            SDL_Color color, const PictureOnTarget& on);
  bool covers(const DrawItem& item) const;
  void drawWhole();
  void drawArea(const SDL_Rect& area, SDL_Surface* straight);
  bool clearArea(const SDL_Rect& area);
  void drawItem(const DrawItem& item);
  // The xRGB8888 pixels areas may be put into straight, or null.
  SDL_Surface* straightTarget() const;
  // Where an item's texture lands in whole pixels (a part of its picture where that part lands).
  SDL_Rect landing(const DrawItem& item) const;
  // The pieces an upright, untinted copy landing `at` is put straight in: at its own size cut to
  // `within`, scaled only when wholly within it. False, adding none, for anything else.
  bool planStraight(const DrawItem& item, const SDL_Rect& at, const SDL_Rect& within,
                    std::vector<StraightPiece>& pieces) const;
  bool planOwnSize(const SDL_Rect& at, int w, int h, bool copy, bool argb, const PictureCover* cover,
                   const SDL_Rect& within, std::vector<StraightPiece>& pieces) const;
  void clearUnlessCovered(bool covered);
  // A picture on a rectangle: copied when opaque, in patches where that pays, else blended.
  void copyPicture(SDL_Texture* texture, SDL_Color color, const SDL_FRect& rect, double degrees, SDL_RendererFlip flip);
  void copyPart(SDL_Texture* texture, const PicturePart& part, const SDL_FRect& rect);
  void drawInPatches(SDL_Texture* texture, const PictureCover& cover, const SDL_FRect& rect, bool solidCopied);

  SDL_Renderer* target_;
  PictureSupply textures_;
  AdvertCardView card_;
  bool preload_;
  bool software_ = false;  // SDL's own renderer, which cuts every rectangle to whole pixels
  bool newScene_ = true;
  std::size_t scenesSeen_ = 0;  // told apart by number: a new scene may sit where the last one sat
  FramePlan next_;
  FramePlan drawn_;
  MovingPictures moving_;    // which scaled pictures are worth a texture of the size they are drawn at
  bool drawnWhole_ = false;  // the target holds all of drawn_
  glm::vec2 pixels_{0, 0};   // this frame's target
  bool shown_ = false;       // the scene has been drawn once
  bool cleared_ = false;
  bool straightIntoWindow_ = false;
  SDL_Surface* straightInto_ = nullptr;
  // A backdrop put straight into the target, with no texture yet.
  struct StraightBackdrop {
    std::string picture;
    float across;
    PictureOnTarget on;
    std::array<glm::vec2, 4> corners;
    SDL_Color color;
  };
  bool backdropStraight_ = false;  // asked for the next frame drawn whole
  std::optional<StraightBackdrop> backdrop_;
  std::size_t putStraight_ = 0;
};

// The size an image's picture is rasterised at: by scale alone, so a turning picture keeps its raster.
float pixelsAcross(const glm::mat4& world, const Image& image, const ScreenView& view);

// A picture a scene holds, shown now or not, and how many pixels across it is drawn.
struct PictureUse {
  std::string picture;
  float pixels;
};
// Every picture of the scene's images and particle emitters, in the scene's object order.
std::vector<PictureUse> picturesOf(const Scene& scene, const ScreenView& view);

// Whether a picture drawn on `rect` is within half a pixel of its texture's size. SDL's software
// renderer cuts a rectangle to whole pixels, so such a picture is drawn at its own size:
// a hair smaller, it would be scaled, at two to four times the cost.
bool atOwnSize(const SDL_FRect& rect, int width, int height);
// Whether an upright target-pixel quad covers all of the target.
bool coversTarget(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels);
// An image's corners in target pixels, counter-clockwise from bottom-left.
std::array<glm::vec2, 4> cornersOf(const glm::mat4& world, const Image& image, const ScreenView& view);
// Whether a target-pixel quad touches the target at all.
bool quadOnTarget(const std::array<glm::vec2, 4>& corners, glm::vec2 pixels);

}  // namespace farm
