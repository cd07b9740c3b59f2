#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

namespace farm {

// Where a picture is clear, solid or partly see-through, found in squares of
// kSquare pixels and merged into rectangles. SDL's software renderer blends each
// pixel it is given (2.5 to 5 ns, 9 to 11 ns scaled) but copies at a tenth of
// that: drawn patch by patch, a sprite's clear squares are skipped, its solid
// ones copied, and only its edges blended.
class PictureCover {
 public:
  static constexpr int kSquare = 16;
  enum class Kind : std::uint8_t { Solid, Mixed };
  struct Patch {
    SDL_Rect area;  // in the picture's own pixels
    Kind kind;
  };

  PictureCover() = default;  // no patches: the picture is drawn whole
  PictureCover(int width, int height);
  // The pixels of the next `rows` rows from `top` down, `pitch` pixels apart, alpha in
  // bits `alphaShift` to `alphaShift` + 7. Bands come in any size, top to bottom.
  void addRows(int top, int rows, const std::uint32_t* pixels, std::size_t pitch, int alphaShift = 24);
  // Turns the squares into patches. None are kept where drawing in patches
  // would save too little to pay for the extra copies.
  void finish();
  // The squares of a 32-bit surface, finished.
  static PictureCover of(const SDL_Surface& surface);

  // The solid and mixed patches, covering every pixel that is not clear; empty
  // when the picture is better drawn whole.
  const std::vector<Patch>& patches() const { return patches_; }
  bool inPatches() const { return !patches_.empty(); }
  // The bounds of the patches, in the picture's own pixels: where it is not clear (empty with
  // no patches).
  const SDL_Rect& shown() const { return shown_; }

 private:
  // Per square: bit 0, some pixel shows; bit 1, some pixel is not solid.
  static constexpr std::uint8_t kShows = 1, kSeeThrough = 2;
  int width_ = 0, height_ = 0, columns_ = 0, squareRows_ = 0;
  std::vector<std::uint8_t> squares_;
  std::vector<Patch> patches_;
  SDL_Rect shown_{0, 0, 0, 0};

  struct Open;
  void addRowOfSquares(int row, std::vector<Open>& above, std::vector<Open>& here, long& plain);
};

// Whether every pixel of an ARGB8888 surface is opaque: such a picture is drawn
// without blending, a plain copy.
bool everyPixelOpaque(const SDL_Surface& argb);

// What drawing needs to know of a picture's pixels; the worker threads find it off the frame.
struct PictureFacts {
  std::optional<bool> opaque;  // known when a prepared picture says, else found from the pixels
  std::optional<PictureCover> cover;

  // Fills in what is not known yet; the cover only when `wantCover` and the picture is not opaque.
  void learn(const SDL_Surface& argb, bool wantCover);
};

}  // namespace farm
