// Pictures, prepared pictures and sounds written or placed to hang or exhaust the window
// build: pipes and devices, links out of their folder, headers that claim gigabytes,
// SVGs that take minutes. Each shows the placeholder (or plays without the sound) with
// its one line, at once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/audio_mixer.h"
#include "frontend/picture_store.h"
#include "frontend/picture_raster.h"
#include "frontend/picture_supply.h"
#include "frontend/solid_format.h"
#include "prepared_store.h"

namespace farm {
namespace {

namespace fs = std::filesystem;

// A valid picture, so a file holding it that is refused must be refused for its name, place or
// kind, not its contents.
constexpr const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="40" fill="#e02020"/></svg>)";

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lowest byte first, as WAV fields are stored, whatever the machine's own order: 8000 in four
// bytes is 40 1f 00 00.
void putLe(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// A PNG that is nearly all header: the size asked for, highest byte first as PNG wants, then
// filler in place of pixel data. A reader that allocates from the header alone would ask for far
// more memory than the file has bytes.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  // The length 16 is given because the literal holds zero bytes; without it the string would end
  // right after the signature.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char((v >> shift) & 0xff));
  return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9) + std::string(1000, 'x');
}

// The strokes are 300 wide in a view box of 100, so one short line of text costs about a whole
// picture of pixels, and the drawing work grows far faster than the file.
std::string wideStrokes(int n) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)";
  for (int i = 0; i < n; ++i)
    svg += R"(<line x1="0" y1=")" + std::to_string(i % 100) +
           R"(" x2="100" y2="50" stroke="#840" stroke-width="300"/>)";
  return svg + "</svg>";
}

// An 8-bit mono WAV at 8 kHz of `seconds`.
std::string wav8(int seconds) {
  const std::uint32_t bytes = 8000u * std::uint32_t(seconds);
  std::string w = "RIFF";
  // RIFF counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
  // chunk's head, then the samples.
  putLe(w, 36 + bytes, 4);
  w += "WAVEfmt ";
  for (auto [v, n] : std::initializer_list<std::pair<std::uint64_t, int>>{
           {16, 4}, {1, 2}, {1, 2}, {8000, 4}, {8000, 4}, {1, 2}, {8, 2}})
    putLe(w, v, n);
  w += "data";
  putLe(w, bytes, 4);
  // Unsigned 8-bit samples rest at 0x80, so this is silence.
  return w + std::string(bytes, '\x80');
}

class HostilePictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(assets / "images");
    fs::copy_file(fs::path(FARM_SOURCE_DIR) / "assets/images/placeholder.svg", assets / "images/placeholder.svg");
    write(assets / "images/disc.svg", kDisc);
    write(root / "outside.svg", kDisc);
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    // The renderer draws into the target's pixels, so it goes before the surface does.
    renderer.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A pipe without a writer: a plain open for reading would wait on it for ever.
  void fifo(const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  }

  // The process id keeps test programs running side by side apart. Declared before the two folders
  // below, whose initialisers use it.
  fs::path root = fs::temp_directory_path() / ("farm_hostile_pictures_" + std::to_string(::getpid()));
  fs::path assets = root / "assets";
  fs::path store = root / "pictures";
  SurfaceHandle target;
  RendererHandle renderer;
  std::vector<std::string> log;
};

TEST_F(HostilePictureFiles, PicturesThatWouldHangOrExhaustShowThePlaceholderWithTheirLine) {
  fifo(assets / "images/pipe.svg");
  fs::create_symlink("/dev/zero", assets / "images/zero.png");
  // The link stays inside the folder, so what refuses this one is the kind of file it ends at.
  fifo(assets / "images/piped.png.real");
  fs::create_symlink("piped.png.real", assets / "images/piped.png");
  fs::create_symlink(root / "outside.svg", assets / "images/out.svg");
  fs::create_symlink("loop.svg", assets / "images/loop.svg");
  // 20000 x 20000 is the 400 million of the expected line. The next, 100000 x 100000, is 10,000
  // million, which does not fit in 32 bits, so the product must be taken wider.
  write(assets / "images/bomb.png", pngClaiming(20000, 20000));
  write(assets / "images/huge.png", pngClaiming(100000, 100000));
  write(assets / "images/strokes.svg", wideStrokes(3000));
  write(assets / "images/svg_named.png", kDisc);
  write(assets / "images/broken.svg", "<svg><path d=\"M 0 0 L");
  struct Case {
    const char* picture;
    std::string because;
  };
  const std::vector<Case> cases = {
      {"images/pipe.svg", "is not a regular file"},
      {"images/zero.png", "is a link that leads out of its folder"},
      {"images/piped.png", "is not a regular file"},
      {"images/out.svg", "is a link that leads out of its folder"},
      {"images/loop.svg", "cannot be opened (a name too long, a loop of links or no permission)"},
      {"images/bomb.png", "is a PNG of 400 million pixels (at most 17 million pixels)"},
      {"images/huge.png", "is a PNG of 10000 million pixels (at most 17 million pixels)"},
      {"images/strokes.svg",
       "is an SVG too costly to draw at this size: its shapes cover 246 million pixels (at most 200 million pixels)"},
      {"images/svg_named.png", "is not a PNG or SVG picture"},
      {"images/broken.svg", "..."},  // SDL_image's own words; its leak on this path is suppressed
  };
  PictureSupply cache(renderer.get(), assets, [this](const std::string& line) { log.push_back(line); });
  SDL_Texture* placeholder = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    log.clear();
    // Cleared for each case, so a flag left by the one before cannot pass for this one.
    cache.resetPlaceholderFlag();
    SDL_Texture* texture = cache.get(c.picture, 256);
    EXPECT_TRUE(cache.placeholderDrawn());
    // From the second case on, the texture must be the one shown before: the failures share one
    // placeholder.
    if (placeholder) {
      EXPECT_EQ(texture, placeholder);
    }
    placeholder = texture;
    ASSERT_EQ(log.size(), 1u);
    const std::string start = std::string("picture '") + c.picture + "' could not be loaded: ";
    EXPECT_EQ(log[0].substr(0, start.size()), start) << log[0];
    if (c.because != "...") {
      EXPECT_EQ(log[0], start + c.because + " (showing a placeholder)");
    }
  }
  log.clear();
  cache.resetPlaceholderFlag();
  EXPECT_NE(cache.get("images/disc.svg", 64), placeholder);
  EXPECT_FALSE(cache.placeholderDrawn()) << "a good picture beside them draws";
  EXPECT_TRUE(log.empty());
}

// The store of prepared pictures (`--pictures DIR`) is outside input too: its index and its
// files are read only as regular files inside their folder, and a header must fit the
// picture it is kept as, and its file.
TEST_F(HostilePictureFiles, APreparedPictureWhoseFileOrHeaderDoesNotFitIsNotRead) {
  ASSERT_NO_FATAL_FAILURE(testing::prepareStore(assets, store, {{"images/disc.svg", {40}}}));
  const fs::path file = PictureStore::fileFor(store, "images/disc.svg", 40);
  const std::string good = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_TRUE(PictureStore(store, assets).load("images/disc.svg", 40)) << "the good one reads";

  // Overwrites the 32-bit width at byte 4 and height at byte 8, in the machine's own byte order,
  // and leaves the runs as they were.
  auto withHeader = [&](std::uint32_t width, std::uint32_t height) {
    std::string bytes = good;
    std::memcpy(bytes.data() + 4, &width, 4);
    std::memcpy(bytes.data() + 8, &height, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  // The cuts count on a 24-byte header followed by runs of 8 bytes. 24 + 8 * 3 leaves three runs
  // for a claimed 40 x 40 = 1600 pixels; 24 + 4 ends in the middle of the first run.
  const std::vector<Case> cases = {
      {"a header claiming 8192 x 8192", [&] { write(file, withHeader(8192, 8192)); }},
      {"a header claiming another size than it is kept at", [&] { write(file, withHeader(4000, 4000)); }},
      {"a header claiming more pixels than the runs hold",
       [&] { write(file, withHeader(40, 40).substr(0, 24 + 8 * 3)); }},
      {"a file of half a run", [&] { write(file, good.substr(0, 24 + 4)); }},
      {"a pipe", [&] { fs::remove(file), fifo(file); }},
      {"a link to /dev/zero", [&] { fs::remove(file), fs::create_symlink("/dev/zero", file); }},
      {"a link out of the store",
       [&] {
         write(root / "elsewhere.fpx", good);
         fs::remove(file), fs::create_symlink(root / "elsewhere.fpx", file);
       }},
      {"its source a pipe", [&] { fs::remove(assets / "images/disc.svg"), fifo(assets / "images/disc.svg"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    // Opened afresh after the damage, so nothing read from the good file can answer. The index is
    // untouched, so size 40 is still listed and the refusal comes at the load.
    const PictureStore prepared(store, assets);
    EXPECT_EQ(prepared.largestSize("images/disc.svg"), 40);
    EXPECT_FALSE(prepared.load("images/disc.svg", 40));
    bool opaque = true;
    EXPECT_FALSE(prepared.loadTexture(renderer.get(), solidFormatOf(renderer.get()), "images/disc.svg", 40, opaque));
    std::error_code ec;
    // Removed before it is rewritten: opening a pipe for writing would wait for a reader, and
    // writing through a link would change the file it leads to.
    fs::remove(file, ec);
    write(file, good);
    fs::remove(assets / "images/disc.svg", ec);
    write(assets / "images/disc.svg", kDisc);
  }
}

// A store that keeps a picture only far larger than it is drawn would fill memory with it.
TEST_F(HostilePictureFiles, APreparedPictureFarLargerThanDrawnIsRasterisedAtItsSizeInstead) {
  ASSERT_NO_FATAL_FAILURE(testing::prepareStore(assets, store, {{"images/disc.svg", {1000}}}));
  const PictureStore prepared(store, assets);
  // A new supply for each size, so a texture kept from an earlier call is not handed back.
  auto width = [&](float drawn) {
    PictureSupply cache(renderer.get(), assets, {}, &prepared);
    int w = 0, h = 0;
    SDL_QueryTexture(cache.get("images/disc.svg", drawn), nullptr, nullptr, &w, &h);
    return w;
  };
  // 4 x 300 = 1200 reaches the prepared 1000, while 4 x 200 = 800 does not, so a raster of 256 is
  // made from the source.
  EXPECT_EQ(width(300), 1000) << "up to four times the size drawn, the prepared one is read";
  EXPECT_EQ(width(200), 256) << "beyond, a raster of the size drawn";
  EXPECT_EQ(width(40), 64);
}

TEST_F(HostilePictureFiles, AnIndexThatIsNoRegularFileOrClaimsHugeSizesKeepsNothing) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const fs::path index = store / PictureStore::kIndexFile;
  // Nothing has prepared the store here, so each case makes the folder as well as the index. The
  // last one is 1,048,577 newlines, one byte over 1 MiB.
  const std::vector<Case> cases = {
      {"a pipe", [&] { fifo(index); }},
      {"a link to /dev/zero", [&] { fs::create_directories(store), fs::create_symlink("/dev/zero", index); }},
      {"a link to itself", [&] { fs::create_directories(store), fs::create_symlink(PictureStore::kIndexFile, index); }},
      {"sizes beyond any texture",
       [&] { write(index, "8192 images/disc.svg\n100000 images/disc.svg\n-5 images/disc.svg\n"); }},
      {"larger than its bound", [&] { write(index, std::string((1 << 20) + 1, '\n')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_TRUE(PictureStore(store, assets).empty());
    std::error_code ec;
    // Clears the way for the next case: mkfifo and create_symlink fail where something already
    // stands.
    fs::remove_all(store, ec);
  }
}

TEST_F(HostilePictureFiles, SoundsThatWouldHangOrExhaustTheMixerPlayWithoutThem) {
  // Set before the mixer opens, so that SDL picks its dummy driver and the test needs no sound
  // device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::create_directories(assets / "sounds");
  fifo(assets / "sounds/pipe.wav");
  fs::create_symlink("/dev/zero", assets / "sounds/zero.wav");
  fs::create_symlink("loop.wav", assets / "sounds/loop.wav");
  write(assets / "sounds/long.wav", wav8(400));
  write(assets / "sounds/short.wav", wav8(1));
  AudioMixer mixer(assets, [this](const std::string& line) { log.push_back(line); });
  ASSERT_TRUE(mixer.open()) << (log.empty() ? "" : log[0]);
  struct Case {
    const char* clip;
    std::string because;
  };
  const std::vector<Case> cases = {
      {"sounds/pipe.wav", "is not a regular file"},
      {"sounds/zero.wav", "is a link that leads out of its folder"},
      {"sounds/loop.wav", "cannot be opened (a name too long, a loop of links or no permission)"},
      {"sounds/long.wav", "would play 400 s (at most 300 s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    log.clear();
    mixer.playClip(c.clip, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{std::string("sound '") + c.clip + "' could not be loaded: " + c.because +
                                            " (playing without it)"});
  }
  log.clear();
  mixer.playClip("sounds/short.wav", 1.0f);
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
}  // namespace farm
