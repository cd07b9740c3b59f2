/*
 * Builds a folder of pictures on disk when constructed and removes it when destroyed, so the
 * object must outlive whatever loads from dir(). The process id in the folder's name keeps test
 * programs running side by side apart. Within one process only one such object may live at a time,
 * as a second would share the folder and lose it with the first.
 */
#pragma once
// A throwaway assets folder for drawing tests: a two-colour bitmap (left half
// green, right half yellow) that shows mirroring, a broken PNG, and the
// game's real placeholder picture.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

namespace farm::testing {

inline constexpr SDL_Color kLeftGreen{0, 200, 0, 255};
inline constexpr SDL_Color kRightYellow{250, 220, 0, 255};

class RenderTestAssets {
 public:
  RenderTestAssets()
      : dir_(std::filesystem::temp_directory_path() / ("farm_render_assets_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "images");
    writeHalves(dir_ / "images/halves.png");
    // The name says PNG but the bytes are plain text, so decoding fails although the file exists.
    writeFile(dir_ / "images/broken.png", "not a picture at all");
    std::filesystem::copy_file(std::filesystem::path(FARM_SOURCE_DIR) / "assets/images/placeholder.svg",
                               dir_ / "images/placeholder.svg", std::filesystem::copy_options::overwrite_existing);
  }
  ~RenderTestAssets() {
    // With an error code a failed removal is reported in ec instead of being thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  static void writeHalves(const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, kLeftGreen.r, kLeftGreen.g, kLeftGreen.b, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, kRightYellow.r, kRightYellow.g, kRightYellow.b, 255));
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
  }
  static void writeFile(const std::filesystem::path& path, const std::string& text) {
    if (FILE* f = std::fopen(path.string().c_str(), "wb")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
  }

  std::filesystem::path dir_;
};

}  // namespace farm::testing
