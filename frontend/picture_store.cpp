#include "frontend/picture_store.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>
#include <algorithm>

#include "engine/data/data_limits.h"
#include "engine/data/safe_file.h"
#include "frontend/picture_part.h"
#include "frontend/pixel_rows.h"
#include "frontend/solid_format.h"

namespace farm {

namespace {

constexpr std::array<char, 4> kMagic{'F', 'P', 'X', '2'};
// The format drawing takes without converting: the software renderer's own.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::uint32_t kOpaque = 1;      // every pixel's alpha is 255: drawn without blending
constexpr std::uint32_t kMaxSide = 4096;  // the texture cache's largest: a larger header is a broken file

struct Header {
  std::array<char, 4> magic = kMagic;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t flags = 0;  // kOpaque
  std::uint64_t sourceHash = 0;
};
static_assert(sizeof(Header) == 24);

// The pixels as runs of one colour: the art is flat colour, so a background of
// 18 MB keeps about 1 MB on disk, and filling runs is as fast as copying.
struct Run {
  std::uint32_t count;
  std::uint32_t pixel;
};

std::vector<Run> encodeRuns(const SDL_Surface& rgba) {
  std::vector<Run> runs;
  for (int y = 0; y < rgba.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgba.pixels) +
                                                             std::size_t(y) * std::size_t(rgba.pitch));
    for (int x = 0; x < rgba.w; ++x) {
      if (!runs.empty() && runs.back().pixel == row[x])
        ++runs.back().count;
      else
        runs.push_back({1, row[x]});
    }
  }
  return runs;
}

// Rows or columns [first, end) of a picture.
struct Span {
  std::uint32_t first, end;
  std::uint32_t size() const { return end - first; }
};

// Fills `rows` x `cols` of the picture in order from the file's runs, each run's pixel made
// `pixelOf` once, into the row `rowAt(y)` gives for each picture row y (its first wanted
// column), handing over each band of `bandRows` rows as it is full (`band(top, rows)`). What
// lies outside is passed over unfilled, and the file is read no further than the last row
// wanted. False for runs that do not fill the picture exactly (as far as they are read).
template <class Pixel, class RowAt, class Band>
bool decodeRuns(data::SafeFile& in, std::uint32_t width, std::uint32_t height, Span rows, Span cols,
                std::uint32_t bandRows, Pixel pixelOf, RowAt rowAt, Band band) {
  std::vector<Run> chunk(4096);
  const std::size_t total = std::size_t(width) * height, begin = std::size_t(width) * rows.first,
                    end = std::size_t(width) * rows.end;
  std::size_t at = 0;
  std::uint32_t bandTop = rows.first;
  while (at < end) {
    const std::size_t got = in.read(chunk.data(), chunk.size() * sizeof(Run)) / sizeof(Run);
    if (got == 0) return false;
    for (std::size_t i = 0; i < got; ++i) {
      const std::uint32_t count = chunk[i].count;
      if (count == 0 || count > total - at) return false;
      const std::size_t stop = std::min(at + count, end);
      const std::uint32_t pixel = pixelOf(chunk[i].pixel);
      // Row by row: a run may cross rows, bands and the columns wanted.
      for (std::size_t pos = std::max(at, begin); pos < stop;) {
        const auto y = std::uint32_t(pos / width);
        const std::size_t rowStart = std::size_t(y) * width, rowEnd = std::min(stop, rowStart + width);
        const auto x0 = std::max(std::uint32_t(pos - rowStart), cols.first);
        const auto x1 = std::min(std::uint32_t(rowEnd - rowStart), cols.end);
        if (x0 < x1) std::fill_n(rowAt(y) + (x0 - cols.first), x1 - x0, pixel);
        pos = rowEnd;
        const bool rowDone = rowEnd == rowStart + width;
        if (rowDone && (y + 1 == rows.end || y + 1 - bandTop == bandRows)) {
          if (!band(bandTop, y + 1 - bandTop)) return false;
          bandTop = y + 1;
        }
      }
      at += count;
      if (at >= end && end < total) return true;  // the rest is not wanted
    }
  }
  return true;
}

// Rows filled in place need no handing over.
constexpr auto kInPlace = [](std::uint32_t, std::uint32_t) { return true; };

// Row y of a 32-bit surface from column x on.
std::uint32_t* rowOf(SDL_Surface& surface, std::size_t y, std::size_t x) {
  return reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface.pixels) + y * std::size_t(surface.pitch)) + x;
}

constexpr auto kAsStored = [](std::uint32_t pixel) { return pixel; };

// A run's pixel in `format`, for decodeRuns: one conversion a run, not one a pixel (none for
// ARGB8888, which the runs are).
auto solidIn(Uint32 format) {
  return [format](std::uint32_t pixel) {
    makeSolid(format, &pixel, 1);
    return pixel;
  };
}

constexpr std::uint32_t kBandRows = 64;

}  // namespace

PictureStore::PictureStore(std::filesystem::path folder, std::filesystem::path assetsDir)
    : folder_(std::move(folder)), assetsDir_(std::move(assetsDir)) {
  std::string text;
  data::readFile(folder_ / kIndexFile, text, data::kMaxPreparedIndexBytes);
  std::istringstream index(text);
  for (std::string line; std::getline(index, line);) {
    std::istringstream fields(line);
    int size = 0;
    std::string picture;
    if (!(fields >> size) || size < 0 || size > int(kMaxSide)) continue;
    std::getline(fields >> std::ws, picture);
    if (!picture.empty()) sizes_[picture].insert(size);
  }
}

int PictureStore::sizeAtLeast(const std::string& picture, int size) const {
  const auto it = sizes_.find(picture);
  if (it == sizes_.end()) return -1;
  const auto found = it->second.lower_bound(size);
  return found == it->second.end() ? -1 : *found;
}

int PictureStore::largestSize(const std::string& picture) const {
  const auto it = sizes_.find(picture);
  return it == sizes_.end() || it->second.empty() ? -1 : *it->second.rbegin();
}

std::filesystem::path PictureStore::fileFor(const std::filesystem::path& folder, const std::string& picture, int size) {
  const std::filesystem::path relative = std::filesystem::path(picture).lexically_normal();
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return {};
  return folder / keyFile(relative.string(), size);
}

std::string PictureStore::keyFile(const std::string& picture, int size) {
  return picture + "." + std::to_string(size) + ".fpx";
}

namespace {

std::uint64_t hashOf(data::SafeFile& in) {
  if (!in) return 0;
  std::uint64_t hash = 14695981039346656037ull;
  std::array<char, 4096> chunk{};
  for (std::size_t got; (got = in.read(chunk.data(), chunk.size())) > 0;) {
    for (std::size_t i = 0; i < got; ++i) {
      hash ^= static_cast<unsigned char>(chunk[i]);
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

// Whether a header fits the picture the index keeps under `size` (its longer side; 0 for a
// bitmap, kept at its own size) and the file's bytes: runs of at least one pixel each, so
// no more of them than pixels. A header claiming more is a broken file, not read.
bool fits(const Header& h, int size, std::uintmax_t fileBytes) {
  if (h.magic != kMagic || h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return false;
  const auto pixels = std::uintmax_t(h.width) * h.height;
  const std::uintmax_t runBytes = fileBytes - sizeof(Header);
  return (size == 0 || std::max(h.width, h.height) == std::uint32_t(size)) && pixels <= data::kMaxPicturePixels &&
         runBytes >= sizeof(Run) && runBytes % sizeof(Run) == 0 && runBytes / sizeof(Run) <= pixels;
}

}  // namespace

std::uint64_t PictureStore::sourceHash(const std::filesystem::path& file) {
  data::SafeFile in(file, data::kMaxPictureFileBytes);
  return hashOf(in);
}

std::uint64_t PictureStore::sourceHash(const std::filesystem::path& assetsDir, const std::string& picture) {
  data::SafeFile in(assetsDir, picture, data::kMaxPictureFileBytes);
  return hashOf(in);
}

struct PictureStore::Opened {
  explicit Opened(const std::filesystem::path& folder, const std::string& relative)
      : in(folder, relative, sizeof(Header) + sizeof(Run) * std::uintmax_t(data::kMaxPicturePixels)) {}
  data::SafeFile in;
  Header header;
};

std::unique_ptr<PictureStore::Opened> PictureStore::open(const std::string& picture, int size) const {
  const auto it = sizes_.find(picture);
  if (it == sizes_.end() || !it->second.count(size) || fileFor(folder_, picture, size).empty()) return nullptr;
  auto opened = std::make_unique<Opened>(folder_, keyFile(picture, size));
  Header& h = opened->header;
  if (!opened->in || opened->in.read(&h, sizeof h) != sizeof h || !fits(h, size, opened->in.size()) ||
      h.sourceHash != sourceHash(assetsDir_, picture))
    return nullptr;
  return opened;
}

SurfaceHandle PictureStore::load(const std::string& picture, int size, bool* opaque) const {
  auto opened = open(picture, size);
  if (!opened) return nullptr;
  Opened& file = *opened;
  if (opaque) *opaque = file.header.flags & kOpaque;
  const Header& h = file.header;
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, int(h.width), int(h.height), 32, kFormat));
  if (!surface) return nullptr;
  SDL_Surface& target = *surface;
  const bool whole = decodeRuns(
      file.in, h.width, h.height, {0, h.height}, {0, h.width}, h.height, kAsStored,
      [&](std::uint32_t y) { return rowOf(target, y, 0); }, kInPlace);
  return whole ? std::move(surface) : nullptr;
}

// Only an opaque picture is cut to what shows: one with clear parts has its cover found over
// all of it.
TextureHandle PictureStore::loadTexture(SDL_Renderer* renderer, Uint32 solidFormat, const std::string& picture,
                                        int size, bool& opaque, std::optional<PictureCover>* cover,
                                        const PictureOnTarget* on, std::optional<PicturePart>* part) const {
  auto opened = open(picture, size);
  if (!opened) return nullptr;
  Opened& file = *opened;
  opaque = file.header.flags & kOpaque;
  const Header& h = file.header;
  const int width = int(h.width), height = int(h.height);
  SDL_Rect area{0, 0, width, height};
  const auto shown = on && part && opaque ? shownArea(*on, width, height) : std::nullopt;
  const bool cut = shown && !SDL_RectEquals(&*shown, &area);
  if (cut) area = *shown;
  // An opaque picture in the format the renderer copies fastest.
  const Uint32 format = opaque ? solidFormat : kFormat;
  TextureHandle texture(SDL_CreateTexture(renderer, format, pictureAccessOn(renderer), area.w, area.h));
  if (!texture) return nullptr;
  if (cover && !opaque) cover->emplace(width, height);
  // In the renderer's format as each run is read (solidIn).
  const auto solid = solidIn(format);
  const Span rows{std::uint32_t(area.y), std::uint32_t(area.y + area.h)};
  const Span cols{std::uint32_t(area.x), std::uint32_t(area.x + area.w)};
  std::vector<std::uint32_t> band(std::size_t(area.w) * kBandRows);
  const auto bandRow = [&](std::uint32_t y) {
    return band.data() + std::size_t((y - rows.first) % kBandRows) * area.w;
  };
  const auto toTexture = [&](std::uint32_t top, std::uint32_t inRows) {
    if (cover && *cover) (*cover)->addRows(int(top), int(inRows), band.data(), h.width);  // all columns: not cut
    const SDL_Rect rect{0, int(top) - area.y, area.w, int(inRows)};
    return SDL_UpdateTexture(texture.get(), &rect, band.data(), area.w * 4) == 0;
  };
  const bool whole = decodeRuns(file.in, h.width, h.height, rows, cols, kBandRows, solid, bandRow, toTexture);
  if (cover && *cover) (*cover)->finish();
  if (!whole) return nullptr;
  if (cut) *part = PicturePart{area, width, height};
  return texture;
}

bool PictureStore::putInto(SDL_Surface& target, const std::string& picture, int size, const PictureOnTarget& on) const {
  const Uint32 format = target.format->format;
  if (solidFormatFor(format) != format || format == kFormat || SDL_MUSTLOCK(&target) || !target.pixels ||
      on.target.x != float(target.w) || on.target.y != float(target.h))
    return false;
  auto opened = open(picture, size);
  if (!opened || !(opened->header.flags & kOpaque)) return false;
  const Header& h = opened->header;
  const auto lands = landingOnTarget(on, int(h.width), int(h.height));
  if (!lands) return false;
  // The picture's pixel (x, y) lands on the target's (x + left, y + top).
  const int left = int(on.rect.x), top = int(on.rect.y);
  const Span rows{std::uint32_t(lands->y - top), std::uint32_t(lands->y - top + lands->h)};
  const Span cols{std::uint32_t(lands->x - left), std::uint32_t(lands->x - left + lands->w)};
  const auto solid = solidIn(format);
  const auto targetRow = [&](std::uint32_t y) {
    return rowOf(target, std::size_t(int(y) + top), std::size_t(lands->x));
  };
  return decodeRuns(opened->in, h.width, h.height, rows, cols, rows.size(), solid, targetRow, kInPlace);
}

bool PictureStore::save(const std::filesystem::path& folder, const std::filesystem::path& assetsDir,
                        const std::string& picture, int size, SDL_Surface* surface, std::string& error) {
  const auto path = fileFor(folder, picture, size);
  if (path.empty()) {
    error = "picture '" + picture + "' leaves the assets folder";
    return false;
  }
  SurfaceHandle rgba(SDL_ConvertSurfaceFormat(surface, kFormat, 0));
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Header header;
  header.width = std::uint32_t(rgba->w);
  header.height = std::uint32_t(rgba->h);
  header.sourceHash = sourceHash(assetsDir, picture);
  header.flags = everyPixelOpaque(*rgba) ? kOpaque : 0;
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  const std::vector<Run> runs = encodeRuns(*rgba);
  out.write(reinterpret_cast<const char*>(runs.data()), std::streamsize(runs.size() * sizeof(Run)));
  if (!out) error = "could not write " + path.string();
  return bool(out);
}

bool PictureStore::writeIndex(const std::filesystem::path& folder, const std::map<std::string, std::set<int>>& kept,
                              std::string& error) {
  std::ofstream out(folder / kIndexFile, std::ios::trunc);
  for (const auto& [picture, buckets] : kept)
    for (int size : buckets) out << size << ' ' << picture << '\n';
  if (!out) error = "could not write " + (folder / kIndexFile).string();
  return bool(out);
}

}  // namespace farm
