#include "app/picture_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "app/headless_system.h"
#include "frontend/picture_store.h"
#include "frontend/renderer.h"
#include "frontend/screen_view.h"
#include "frontend/picture_raster.h"
#include "frontend/texture_cache.h"

namespace farm {

namespace {

// The phone and desktop windows the pictures are made for; wider screens of the
// same height (2400 x 1080) draw at the same scale. A larger screen rasterises
// what it needs beyond these as it plays.
constexpr std::array<glm::vec2, 2> kReferenceWindows{{{1280, 720}, {1920, 1080}}};

// Each scene is played this long, headless: entrances that grow a picture in (the
// title's logo pops up at 1.3 s) and a loop or two of what bobs run their course.
constexpr int kPlayedFrames = 240;
constexpr float kFrame = 1.0f / 60.0f;
// A size drawn this many frames running is one the picture rests at, worth its own
// raster; the sizes a smooth growth passes through are not.
constexpr int kRestingFrames = 15;

// Pixels across and up a picture is drawn; its longer side is the store's key.
struct Shape {
  int width = 0;
  int height = 0;
  bool operator==(const Shape&) const = default;
  // One texture serves every drawing at its size: a fish half way through turning (its scale
  // through zero) must not leave it squeezed for the rest, so the fullest of them is kept.
  void widen(Shape other) {
    width = std::max(width, other.width);
    height = std::max(height, other.height);
  }
};
// Per picture, the sizes to prepare by their longer side, each with the shape drawn at
// that size; no shape (0 x 0) keeps the picture's own (a bitmap, a particle).
using Wanted = std::map<std::string, std::map<int, Shape>>;
// What one scene wants, window by window (kReferenceWindows' order).
using WantedByWindow = std::array<Wanted, kReferenceWindows.size()>;

// What one window draws in one frame: (picture, longer side) -> shape.
using Drawn = std::map<std::pair<std::string, int>, Shape>;

bool isSvg(const std::string& picture) { return picture.ends_with(".svg"); }

// The renderer keys a texture by the longer side and stretches it to its quad, so a
// texture made at the drawn shape is copied pixel for pixel instead of scaled every frame.
Drawn drawnIn(const Scene& scene, const ScreenView& view) {
  Drawn shapes;
  for (const auto& object : scene.objects()) {
    const Image* image = object->image();
    if (!image || image->picture.empty() || !isSvg(image->picture)) continue;
    const glm::mat4 world = object->localToWorld();
    const int longer = TextureCache::neededFor(pixelsAcross(world, *image, view));
    const float across = glm::length(glm::vec3(world[0])) * image->size.x * view.pixelsPerUnit();
    const float up = glm::length(glm::vec3(world[1])) * image->size.y * view.pixelsPerUnit();
    Shape shape{TextureCache::neededFor(across), TextureCache::neededFor(up)};
    (shape.width >= shape.height ? shape.width : shape.height) = longer;
    shapes[{image->picture, longer}].widen(shape);
  }
  Drawn drawn;
  for (const PictureUse& use : picturesOf(scene, view)) {
    const int longer = isSvg(use.picture) ? TextureCache::neededFor(use.pixels) : 0;
    const auto shape = shapes.find({use.picture, longer});
    drawn.try_emplace({use.picture, longer}, shape == shapes.end() ? Shape{} : shape->second);
  }
  return drawn;
}

// One window's view of one scene as it plays: the sizes of its first frame, the ones
// it rests at, and the largest each picture reaches, each at the fullest shape drawn.
class SizeWatch {
 public:
  void see(const Drawn& frame) {
    std::map<Drawn::key_type, int> runs;
    for (const auto& [key, shape] : frame) {
      shapes_[key].widen(shape);
      const auto before = runs_.find(key);
      const int run = before == runs_.end() ? 1 : before->second + 1;
      runs[key] = run;
      if (first_ || run == kRestingFrames) kept_.insert(key);
      int& largest = largest_[key.first];
      largest = std::max(largest, key.second);
    }
    runs_ = std::move(runs);
    first_ = false;
  }
  // The largest only where the texture cache would not stretch a kept size that far
  // (an overshoot of a few per cent) but rasterise it on a worker while it plays.
  void keepInto(Wanted& wanted) const {
    std::map<std::string, int> keptLargest;
    for (const auto& key : kept_) {
      wanted[key.first][key.second].widen(shapes_.at(key));
      keptLargest[key.first] = std::max(keptLargest[key.first], key.second);
    }
    for (const auto& [picture, largest] : largest_)
      if (float(largest) > float(keptLargest[picture]) * TextureCache::kStretchForgiven)
        wanted[picture][largest].widen(shapes_.at({picture, largest}));
  }

 private:
  bool first_ = true;
  std::map<Drawn::key_type, int> runs_;
  std::set<Drawn::key_type> kept_;
  Drawn shapes_;
  std::map<std::string, int> largest_;
};

// Plays one scene headless and notes what the reference windows draw; false when it
// does not load or play.
bool watchScene(GameSession& session, const std::string& name, WantedByWindow& wanted, std::ostream& err) {
  HeadlessSystem system;
  Game game(session.scenes(), session.ads(), system, GameOptions{}, {});
  std::array<SizeWatch, kReferenceWindows.size()> watches;
  try {
    game.start(name);
    for (int frame = 0; frame < kPlayedFrames; ++frame) {
      game.frame(kFrame);                      // the first: start handlers may place and scale things
      if (game.scene().name() != name) break;  // it moved on by itself
      for (std::size_t w = 0; w < kReferenceWindows.size(); ++w)
        watches[w].see(drawnIn(game.scene(), ScreenView(game.scene().camera, kReferenceWindows[w])));
    }
  } catch (const std::exception& e) {
    err << "farmplay: scene \"" << name << "\" does not play, its pictures are not prepared: " << e.what() << '\n';
    return false;
  }
  for (std::size_t w = 0; w < watches.size(); ++w) watches[w].keepInto(wanted[w]);
  return true;
}

// Linear resampling of straight alpha would darken every soft edge with the colour of
// the clear pixels beside it; weighed by alpha first, it does not.
void premultiply(SDL_Surface& argb, bool undo) {
  for (int y = 0; y < argb.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb.pixels) + std::size_t(y) * std::size_t(argb.pitch));
    for (int x = 0; x < argb.w; ++x) {
      const Uint32 a = row[x] >> 24;
      auto channel = [&](int shift) {
        const Uint32 c = (row[x] >> shift) & 0xff;
        const Uint32 done = undo ? (a ? std::min<Uint32>(255, (c * 255 + a / 2) / a) : 0) : (c * a + 127) / 255;
        return done << shift;
      };
      row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
}

SurfaceHandle blankLike(int width, int height) {
  return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Resamples to exactly `shape`. SDL's linear stretch reads two pixels a side, so a
// shrink by more than half is done in halves, each averaging what it drops.
SurfaceHandle stretchTo(SurfaceHandle picture, Shape shape, std::string& error) {
  picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!picture) return error = SDL_GetError(), nullptr;
  premultiply(*picture, false);
  while (picture->w != shape.width || picture->h != shape.height) {
    const int width = std::max(shape.width, (picture->w + 1) / 2),
              height = std::max(shape.height, (picture->h + 1) / 2);
    SurfaceHandle step = blankLike(width, height);
    if (!step || SDL_SoftStretchLinear(picture.get(), nullptr, step.get(), nullptr) != 0)
      return error = SDL_GetError(), nullptr;
    picture = std::move(step);
  }
  premultiply(*picture, true);
  return picture;
}

// Cuts a picture to `width` x `height` from its top left, pixel for pixel.
SurfaceHandle cropTo(SurfaceHandle picture, int width, int height, std::string& error) {
  SurfaceHandle cut = blankLike(width, height);
  const SDL_Rect kept{0, 0, width, height};
  if (!cut || SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE) != 0 ||
      SDL_BlitSurface(picture.get(), &kept, cut.get(), nullptr) != 0)
    return error = SDL_GetError(), nullptr;
  return cut;
}

// Makes a raster of an SVG exactly `shape`. SDL_image rounds a partly covered last
// column or row up: that one is cut off, not resampled, so the picture stays sharp
// (and a background opaque). Any other difference is one linear stretch.
SurfaceHandle fitTo(SurfaceHandle picture, Shape shape, std::string& error) {
  const int width = picture->w - shape.width == 1 ? shape.width : picture->w;
  const int height = picture->h - shape.height == 1 ? shape.height : picture->h;
  if (width != picture->w || height != picture->h) picture = cropTo(std::move(picture), width, height, error);
  if (!picture || (picture->w == shape.width && picture->h == shape.height)) return picture;
  return stretchTo(std::move(picture), shape, error);
}

// An SVG at exactly the drawn shape. SDL_image keeps the SVG's own aspect, so one of
// another shape is rasterised uniformly just large enough to cover both sides, then
// stretched on the one that is over.
SurfaceHandle rasteriseShaped(const std::filesystem::path& assets, const std::string& picture, int size, Shape shape,
                              std::string& error) {
  SurfaceHandle fitted = rasterisePicture(assets, picture, size, error);
  if (!fitted || shape == Shape{}) return fitted;
  const double byWidth = double(shape.width) / fitted->w, byHeight = double(shape.height) / fitted->h;
  const bool shortOfIt = fitted->w < shape.width - 1 || fitted->h < shape.height - 1;
  // Never a raster larger than the largest texture: beyond that, stretched up instead.
  if (shortOfIt && std::max(byWidth, byHeight) * size <= TextureCache::kMaxBucket) {
    const bool widthBinds = byWidth > byHeight;
    fitted = rasterisePicture(assets, picture, widthBinds ? shape.width : 0, widthBinds ? 0 : shape.height, error);
    if (!fitted) return nullptr;
  }
  return fitTo(std::move(fitted), shape, error);
}

// One line a picture and size a scene draws in a window: the scene, the size, the picture and
// the window (1280x720), split by tabs (scene names hold spaces). The web build packs the first
// scene's pictures for the window the page opens in apart from the others'.
bool writeScenes(const std::filesystem::path& folder, const std::map<std::string, WantedByWindow>& byScene,
                 std::ostream& err) {
  std::ofstream list(folder / kScenesFile, std::ios::trunc);
  for (const auto& [scene, windows] : byScene)
    for (std::size_t w = 0; w < windows.size(); ++w) {
      const std::string window = std::to_string(int(kReferenceWindows[w].x)) + 'x' +
                                 std::to_string(int(kReferenceWindows[w].y));
      for (const auto& [picture, sizes] : windows[w])
        for (const auto& [size, shape] : sizes)
          list << scene << '\t' << size << '\t' << picture << '\t' << window << '\n';
    }
  if (list.flush()) return true;
  err << "farmplay: could not write " << (folder / kScenesFile).string() << '\n';
  return false;
}

}  // namespace

int preparePictures(const GamePaths& paths, const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  GameSession session(paths, [&err](const std::string& line) { err << line << '\n'; }, {});
  Wanted wanted;
  std::map<std::string, WantedByWindow> byScene;
  bool ok = true;
  for (const std::string& name : session.loader().sceneNames()) {
    ok = watchScene(session, name, byScene[name], err) && ok;
    for (const Wanted& inWindow : byScene[name])
      for (const auto& [picture, sizes] : inWindow)
        for (const auto& [size, shape] : sizes) wanted[picture][size].widen(shape);
  }

  std::map<std::string, std::set<int>> kept;
  std::uintmax_t bytes = 0;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& [picture, sizes] : wanted)
    for (const auto& [size, shape] : sizes) {
      std::string error;
      SurfaceHandle surface = rasteriseShaped(paths.assets, picture, size, shape, error);
      if (surface && PictureStore::save(folder, paths.assets, picture, size, surface.get(), error)) {
        kept[picture].insert(size);
        bytes += std::uintmax_t(surface->w) * std::uintmax_t(surface->h) * 4;
        if (size == 0) break;  // a bitmap has one size
        continue;
      }
      err << "farmplay: picture '" << picture << "' not prepared: " << error << '\n';
      ok = false;
    }
  std::string error;
  if (!PictureStore::writeIndex(folder, kept, error)) {
    err << "farmplay: " << error << '\n';
    return 1;
  }
  if (!writeScenes(folder, byScene, err)) return 1;
  std::size_t files = 0;
  for (const auto& [picture, sizes] : kept) files += sizes.size();
  out << "prepared " << kept.size() << " pictures in " << files << " sizes (" << bytes / (1024 * 1024) << " MB) in "
      << folder.string() << '\n';
  return ok ? 0 : 1;
}

}  // namespace farm
