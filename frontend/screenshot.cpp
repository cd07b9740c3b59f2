/*
 * Renders a game's scene and particles offscreen and saves the result as a PNG. The picture is
 * encoded wholly in memory before its file is opened, so a failed encode leaves an existing file
 * untouched. Failures come back as false with a message in `error`, including runtime errors
 * thrown while drawing.
 */
#include "frontend/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/anim/particle_system.h"
#include "frontend/offscreen_target.h"

namespace farm {

namespace {

// An SDL stream that appends to a string: SDL_image encodes into it.
size_t appendTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto& out = *static_cast<std::string*>(rw->hidden.unknown.data1);
  out.append(static_cast<const char*>(data), size * count);
  // SDL expects the number of objects written, not bytes: size 4 and count 10 append 40 bytes and
  // return 10.
  return count;
}

bool encodePng(SDL_Surface* surface, std::string& png) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = appendTo;
  rw->close = [](SDL_RWops*) -> int { return 0; };  // freed below, once
  rw->hidden.unknown.data1 = &png;
  const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  return ok && !png.empty();
}

bool writeAll(const std::string& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // A path that does not exist yet passes this check and is created by fopen.
  const auto status = std::filesystem::status(path, ec);
  // A device or a pipe would swallow the picture, or block the run until someone reads it.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "'" + path + "' is not a regular file";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  // Cleared so that a nonzero value after the flush comes from this write, not from an earlier
  // call.
  errno = 0;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The call stands before `&& ok` so that it runs even after a failed write; fclose below
  // likewise, or the handle would leak.
  ok = std::fflush(f) == 0 && ok;
  // Kept because fclose may overwrite errno; if it is zero, the message uses the one fclose left.
  const int savedErrno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = "cannot write '" + path + "': " + std::strerror(savedErrno ? savedErrno : errno);
  return ok;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  std::string png;
  if (!encodePng(surface, png)) {
    error = "could not encode '" + path + "': " + IMG_GetError();
    return false;
  }
  return writeAll(path, png, error);
}

Screenshots::Screenshots(std::filesystem::path assetsDir, LogSink log)
    : assetsDir_(std::move(assetsDir)), log_(orStandardError(std::move(log))) {}

Screenshots::~Screenshots() = default;

bool Screenshots::save(const Game& game, const std::string& pngPath, int width, int height, std::string& error) {
  if (width < 1 || height < 1) {
    error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    return false;
  }
  try {
    // One target is kept per size and reused. A new size starts as a null entry, and stays null if
    // the constructor throws, so the next call tries again.
    auto& target = targets_[{width, height}];
    if (!target) target = std::make_unique<OffscreenTarget>(width, height, assetsDir_, log_);
    target->draw(game.scene(), game.particles().particles());
    return target->savePng(pngPath, error);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
}

}  // namespace farm
