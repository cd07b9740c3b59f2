/*
 * Puts pictures into the target's memory row by row, leaving out what covers hide. putPicture cuts
 * the rows into bands in which the same pieces and covers lie, works out the visible segments once
 * per band, then puts each row of the band from them. putScaledPicture puts its pieces whole, and
 * fetchPicture only asks for rows ahead. Nothing is clipped here: pieces must already lie within
 * both the picture and the target.
 */
#include "frontend/straight_picture.h"

#include <algorithm>

namespace farm {

namespace {

struct Segment {
  PixelOp op;
  int x, w;
};

// The picture's pixel that lands on target pixel (x, y), and the target's.
const Uint32* pixelOf(const PlacedPixels& p, int x, int y) {
  // A picture placed at x 100 and asked for x 130 gives its column 30. The row offset is widened
  // before the multiplication so it cannot overflow an int.
  return p.pixels + std::ptrdiff_t(y - p.y) * p.pitch + (x - p.x);
}
Uint32* pixelOf(const TargetPixels& t, int x, int y) { return t.pixels + std::ptrdiff_t(y) * t.pitch + x; }

// Bands are cut at every edge that falls within them, so a rectangle either spans a band or misses
// it, never covers some of its rows.
bool crosses(const SDL_Rect& r, int top, int bottom) { return r.y <= top && r.y + r.h >= bottom; }

// The rows where the same pieces and covers lie, as the edges between them.
std::vector<int> bandEdges(const std::vector<StraightPiece>& pieces, const std::vector<SDL_Rect>& covers) {
  std::vector<int> edges;
  for (const StraightPiece& p : pieces) edges.insert(edges.end(), {p.to.y, p.to.y + p.to.h});
  // Needs at least one piece, or there would be nothing to dereference; putPicture returns early
  // for that reason.
  const auto [lo, hi] = std::minmax_element(edges.begin(), edges.end());
  const int top = *lo, bottom = *hi;
  // Cover edges beyond the pieces' rows would only add bands with nothing in them. A piece on rows
  // 0 to 100 under a cover on rows 40 to 60 gives the edges 0, 40, 60, 100.
  for (const SDL_Rect& c : covers)
    for (const int y : {c.y, c.y + c.h})
      if (y > top && y < bottom) edges.push_back(y);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

// What of each piece the band holds shows between the covers across it, left to right.
void segmentsOf(const std::vector<StraightPiece>& pieces, const std::vector<SDL_Rect>& covers, int top, int bottom,
                std::vector<SDL_Rect>& across, std::vector<Segment>& out) {
  across.clear();
  for (const SDL_Rect& c : covers)
    if (crosses(c, top, bottom)) across.push_back(c);
  std::sort(across.begin(), across.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
  out.clear();
  for (const StraightPiece& p : pieces) {
    if (!crosses(p.to, top, bottom)) continue;
    // The first column not yet dealt with. A piece from 0 to 100 under covers 20 to 40 and 30 to
    // 50 leaves 0 to 20 and 50 to 100; the max below keeps a cover that ends inside an earlier one
    // from moving x back.
    int x = p.to.x;
    const int end = p.to.x + p.to.w;
    for (const SDL_Rect& c : across) {
      if (c.x >= end) break;
      if (c.x > x) out.push_back({p.op, x, c.x - x});
      x = std::max(x, c.x + c.w);
    }
    if (end > x) out.push_back({p.op, x, end - x});
  }
  std::sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
}

}  // namespace

void putPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces,
                const std::vector<SDL_Rect>& covers, const TargetPixels& target) {
  if (pieces.empty()) return;
  const std::vector<int> edges = bandEdges(pieces, covers);
  const int last = edges.back();
  std::vector<SDL_Rect> across;
  std::vector<Segment> segments;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    const int top = edges[b], bottom = edges[b + 1];
    segmentsOf(pieces, covers, top, bottom, across, segments);
    if (segments.empty()) continue;
    // The segments are sorted and do not overlap, so the first and the last bound the span, gaps
    // under covers included.
    const int left = segments.front().x, right = segments.back().x + segments.back().w;
    for (int y = top; y < bottom; ++y) {
      // The row ahead may lie in a later band with another span, so this is only a hint; the check
      // against last keeps it within the pieces' rows.
      if (y + kRowsFetchedAhead < last) {
        fetchRow(pixelOf(picture, left, y + kRowsFetchedAhead), right - left, false);
        fetchRow(pixelOf(target, left, y + kRowsFetchedAhead), right - left, true);
      }
      for (const Segment& s : segments) putRow(s.op, pixelOf(picture, s.x, y), pixelOf(target, s.x, y), s.w);
    }
  }
}

void putScaledPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces,
                      const TargetPixels& target) {
  for (const StraightPiece& p : pieces) {
    const Uint32* from = picture.pixels + std::ptrdiff_t(p.from.y) * picture.pitch + p.from.x;
    Uint32* to = pixelOf(target, p.to.x, p.to.y);
    if (p.from.w == p.to.w && p.from.h == p.to.h)
      putPixels(p.op, from, picture.pitch, to, target.pitch, p.to.w, p.to.h);
    else
      putScaledPixels(p.op, from, picture.pitch, p.from.w, p.from.h, to, target.pitch, p.to.w, p.to.h);
  }
}

void fetchPicture(const PlacedPixels& picture, const std::vector<StraightPiece>& pieces, const TargetPixels& target) {
  for (const StraightPiece& p : pieces)
    for (int y = p.to.y; y < p.to.y + std::min(p.to.h, kRowsFetchedAhead); ++y) {
      fetchRow(pixelOf(picture, p.to.x, y), p.to.w, false);
      fetchRow(pixelOf(target, p.to.x, y), p.to.w, true);
    }
}

}  // namespace farm
