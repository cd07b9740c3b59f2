#include "frontend/picture_cover.h"

#include <algorithm>

namespace farm {

namespace {

// Below this many pixels a picture is drawn whole: its patches would save a few microseconds.
constexpr long kSmallest = 64 * 64;
// Drawing in patches pays when at least this share of the picture needs no blending.
constexpr double kWorthShare = 0.3;

enum Square : std::uint8_t { kClear = 0, kSolid = 1, kMixed = 2 };

}  // namespace

PictureCover::PictureCover(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      columns_((width_ + kSquare - 1) / kSquare),
      squareRows_((height_ + kSquare - 1) / kSquare),
      squares_(std::size_t(columns_) * std::size_t(squareRows_), 0) {}

void PictureCover::addRows(int top, int rows, const std::uint32_t* pixels, std::size_t pitch, int alphaShift) {
  for (int y = std::max(top, 0); y < std::min(top + rows, height_); ++y) {
    const std::uint32_t* row = pixels + std::size_t(y - top) * pitch;
    std::uint8_t* squares = squares_.data() + std::size_t(y / kSquare) * std::size_t(columns_);
    for (int c = 0; c < columns_; ++c) {
      // Two reductions the compiler vectorises: any alpha above 0, every alpha at 255.
      std::uint32_t any = 0, all = 0xff;
      for (int x = c * kSquare, end = std::min(x + kSquare, width_); x < end; ++x) {
        const std::uint32_t alpha = (row[x] >> alphaShift) & 0xff;
        any |= alpha;
        all &= alpha;
      }
      squares[c] |= std::uint8_t((any ? kShows : 0) | (all != 0xff ? kSeeThrough : 0));
    }
  }
}

PictureCover PictureCover::of(const SDL_Surface& surface) {
  PictureCover cover(surface.w, surface.h);
  if (surface.format->BytesPerPixel == 4 && surface.pitch % 4 == 0)
    cover.addRows(0, surface.h, static_cast<const std::uint32_t*>(surface.pixels), std::size_t(surface.pitch / 4),
                  surface.format->Ashift);
  cover.finish();
  return cover;
}

// A run of squares of one kind along a row, still open to grow down into the next row.
struct PictureCover::Open {
  int from, to;
  int kind;  // a Square
  std::size_t patch;
};

void PictureCover::finish() {
  // Runs of one kind along each row of squares; a run the row above ended the
  // same way grows down instead of starting a patch.
  std::vector<Open> above, here;
  long plain = 0;  // pixels that need no blending: clear or solid
  for (int row = 0; row < squareRows_; ++row) {
    here.clear();
    addRowOfSquares(row, above, here, plain);
    std::swap(above, here);
  }
  const long area = long(width_) * height_;
  if (area < kSmallest || double(plain) < kWorthShare * double(area)) patches_.clear();
  if (!patches_.empty()) shown_ = patches_.front().area;
  for (const Patch& patch : patches_) SDL_UnionRect(&shown_, &patch.area, &shown_);
  squares_ = {};
}

void PictureCover::addRowOfSquares(int row, std::vector<Open>& above, std::vector<Open>& here, long& plain) {
  const auto kindAt = [&](int column) {
    const std::uint8_t seen = squares_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
    return !(seen & kShows) ? kClear : (seen & kSeeThrough) ? kMixed : kSolid;
  };
  const int y = row * kSquare, h = std::min(kSquare, height_ - y);
  for (int c = 0; c < columns_;) {
    const Square kind = kindAt(c);
    int end = c + 1;
    while (end < columns_ && kindAt(end) == kind) ++end;
    const int x = c * kSquare, w = std::min(end * kSquare, width_) - x;
    if (kind != kMixed) plain += long(w) * h;
    if (kind != kClear) {
      const auto same = std::find_if(above.begin(), above.end(),
                                     [&](const Open& o) { return o.from == c && o.to == end && o.kind == kind; });
      if (same != above.end()) {
        patches_[same->patch].area.h += h;
        here.push_back(*same);
      } else {
        here.push_back({c, end, kind, patches_.size()});
        patches_.push_back({{x, y, w, h}, kind == kSolid ? Kind::Solid : Kind::Mixed});
      }
    }
    c = end;
  }
}

bool everyPixelOpaque(const SDL_Surface& argb) {
  for (int y = 0; y < argb.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(argb.pixels) +
                                                             std::size_t(y) * std::size_t(argb.pitch));
    if (!std::all_of(row, row + argb.w, [](std::uint32_t pixel) { return (pixel >> 24) == 0xff; })) return false;
  }
  return true;
}

void PictureFacts::learn(const SDL_Surface& argb, bool wantCover) {
  if (!opaque) opaque = everyPixelOpaque(argb);
  if (wantCover && !*opaque) cover = PictureCover::of(argb);
}

}  // namespace farm
