#include "frontend/picture_store.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>
#include <algorithm>

#include "engine/data/data_limits.h"
#include "engine/data/safe_file.h"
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

// Fills the picture's pixels in order from the file's runs, handing over each
// band of `rows` rows as it is full; false for runs that do not fill the
// picture exactly.
template <class Band>
bool decodeRuns(data::SafeFile& in, std::uint32_t width, std::uint32_t height, std::uint32_t rows, Band band) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * rows);
  std::vector<Run> chunk(4096);
  const std::size_t total = std::size_t(width) * height;
  std::size_t filled = 0, inBand = 0;
  std::uint32_t bandTop = 0;
  while (filled < total) {
    const std::size_t got = in.read(chunk.data(), chunk.size() * sizeof(Run)) / sizeof(Run);
    if (got == 0) return false;
    for (std::size_t i = 0; i < got; ++i) {
      std::uint32_t left = chunk[i].count;
      if (left == 0 || left > total - filled) return false;
      while (left > 0) {
        const auto n = std::min<std::size_t>(left, pixels.size() - inBand);
        std::fill_n(pixels.data() + inBand, n, chunk[i].pixel);
        inBand += n, filled += n, left -= std::uint32_t(n);
        if (inBand == pixels.size() || filled == total) {
          const auto bandRows = std::uint32_t(inBand / width);
          if (!band(bandTop, bandRows, pixels.data())) return false;
          bandTop += bandRows, inBand = 0;
        }
      }
    }
  }
  return true;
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
  auto* target = static_cast<char*>(surface->pixels);
  const bool whole = decodeRuns(file.in, h.width, h.height, kBandRows,
                                [&](std::uint32_t top, std::uint32_t rows, const std::uint32_t* pixels) {
                                  for (std::uint32_t y = 0; y < rows; ++y)
                                    std::memcpy(target + std::size_t(top + y) * std::size_t(surface->pitch),
                                                pixels + std::size_t(y) * h.width, std::size_t(h.width) * 4);
                                  return true;
                                });
  return whole ? std::move(surface) : nullptr;
}

TextureHandle PictureStore::loadTexture(SDL_Renderer* renderer, Uint32 solidFormat, const std::string& picture,
                                        int size, bool& opaque, std::optional<PictureCover>* cover) const {
  auto opened = open(picture, size);
  if (!opened) return nullptr;
  Opened& file = *opened;
  opaque = file.header.flags & kOpaque;
  const Header& h = file.header;
  // An opaque picture in the format the renderer copies fastest, converted band by band.
  const Uint32 format = opaque ? solidFormat : kFormat;
  TextureHandle texture(SDL_CreateTexture(renderer, format, pictureAccessOn(renderer), int(h.width), int(h.height)));
  if (!texture) return nullptr;
  if (cover && !opaque) cover->emplace(int(h.width), int(h.height));
  std::vector<std::uint32_t> converted(format == kFormat ? 0 : std::size_t(h.width) * kBandRows);
  const int pitch = int(h.width) * 4;
  const bool whole = decodeRuns(file.in, h.width, h.height, kBandRows,
                                [&](std::uint32_t top, std::uint32_t rows, const std::uint32_t* pixels) {
                                  if (cover && *cover) (*cover)->addRows(int(top), int(rows), pixels, h.width);
                                  const SDL_Rect band{0, int(top), int(h.width), int(rows)};
                                  if (format != kFormat) {
                                    const std::size_t count = std::size_t(h.width) * rows;
                                    std::copy_n(pixels, count, converted.begin());
                                    makeSolid(converted.data(), count);
                                    pixels = converted.data();
                                  }
                                  return SDL_UpdateTexture(texture.get(), &band, pixels, pitch) == 0;
                                });
  if (cover && *cover) (*cover)->finish();
  return whole ? std::move(texture) : nullptr;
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
