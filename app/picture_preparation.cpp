#include "app/picture_preparation.h"

#include <array>
#include <map>
#include <set>

#include <SDL.h>

#include "app/headless_system.h"
#include "frontend/picture_store.h"
#include "frontend/renderer.h"
#include "frontend/screen_view.h"
#include "frontend/texture_cache.h"

namespace farm {

namespace {

// The phone and desktop windows the pictures are made for; wider screens of the
// same height (2400 x 1080) draw at the same scale. A larger screen rasterises
// what it needs beyond these as it plays.
constexpr std::array<glm::vec2, 2> kReferenceWindows{{{1280, 720}, {1920, 1080}}};

using Wanted = std::map<std::string, std::set<int>>;

// Every picture of one scene after its first frame, at the size each reference window draws it.
void collect(const Scene& scene, Wanted& wanted) {
  for (const glm::vec2 window : kReferenceWindows)
    for (const PictureUse& use : picturesOf(scene, ScreenView(scene.camera, window)))
      wanted[use.picture].insert(TextureCache::neededFor(use.pixels));
}

bool collectAll(GameSession& session, Wanted& wanted, std::ostream& err) {
  bool ok = true;
  for (const std::string& name : session.loader().sceneNames()) {
    HeadlessSystem system;
    Game game(session.scenes(), session.ads(), system, GameOptions{}, {});
    try {
      game.start(name);
      game.frame(1.0f / 60.0f);  // start handlers may place and scale things
    } catch (const std::exception& e) {
      err << "farmplay: scene \"" << name << "\" does not load, its pictures are not prepared: " << e.what() << '\n';
      ok = false;
      continue;
    }
    collect(game.scene(), wanted);
  }
  return ok;
}

}  // namespace

int preparePictures(const GamePaths& paths, const std::filesystem::path& folder, std::ostream& out,
                    std::ostream& err) {
  GameSession session(paths, [&err](const std::string& line) { err << line << '\n'; }, {});
  Wanted wanted;
  bool ok = collectAll(session, wanted, err);

  Wanted kept;
  std::uintmax_t bytes = 0;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& [picture, sizes] : wanted)
    for (const int size : sizes) {
      const bool svg = std::filesystem::path(picture).extension() == ".svg";
      std::string error;
      SurfaceHandle surface = rasterisePicture(paths.assets, picture, svg ? size : 0, error);
      if (surface && PictureStore::save(folder, paths.assets, picture, svg ? size : 0, surface.get(), error)) {
        kept[picture].insert(svg ? size : 0);
        bytes += std::uintmax_t(surface->w) * std::uintmax_t(surface->h) * 4;
        if (!svg) break;  // a bitmap has one size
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
  std::size_t files = 0;
  for (const auto& [picture, sizes] : kept) files += sizes.size();
  out << "prepared " << kept.size() << " pictures in " << files << " sizes (" << bytes / (1024 * 1024) << " MB) in "
      << folder.string() << '\n';
  return ok ? 0 : 1;
}

}  // namespace farm
