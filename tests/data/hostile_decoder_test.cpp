// Pictures and sounds written to exhaust their decoders: headers that claim gigabytes of
// pixels, SVGs that take the rasteriser minutes, sounds that decode to hours. Each is told
// from its header or document, before any decoder sees it; the game's own files pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/sound_length.h"
#include "engine/data/picture_cost.h"

namespace farm::data {
namespace {

namespace fs = std::filesystem;

// Builds pictures and sounds in memory, byte by byte, and compares the sentence each check returns
// with the one expected, where an empty string means accepted. The small writers produce just
// enough of the PNG, SVG, WAV and Ogg formats for a check to judge the cost, so a few bytes can
// claim a huge picture or a long sound. Two further tests run the same checks over the game's own
// assets, so that tightening a bound cannot shut out a file the game ships.
void putBe32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xff));
}

// Writes the lowest byte first, as WAV and Ogg want it, and keeps only the given number of bytes:
// 44100 in 4 bytes becomes 44 ac 00 00.
void putLe(std::string& s, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// A PNG's signature and header chunk (its checksum not checked here: libpng does).
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // The length of the chunk's data, which leaves out its name and checksum: 4 bytes of width, 4 of
  // height and the 5 below make 13.
  putBe32(png, 13);
  png += "IHDR";
  putBe32(png, width);
  putBe32(png, height);
  // The explicit length is needed because these bytes contain zeros; without it the string would
  // end at the first one.
  png += std::string("\x08\x06\x00\x00\x00", 5);
  putBe32(png, 0);
  return png;
}

TEST(HostileDecoders, PngHeadersAreJudgedBeforeDecoding) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  // The bound is on the product of the sides: 4096 x 4096 is 16.8 million pixels and passes, while
  // 1 x 2147483647 fails though one side is tiny. 100000 squared is 10000 million, more than 32
  // bits hold, so the product has to be worked out in a wider type. The cut at 20 bytes falls
  // after the width (8 + 4 + 4 + 4), so the height is missing.
  const std::vector<Case> cases = {
      {"a picture the game could show", pngHeader(1920, 1080), ""},
      {"the largest kept", pngHeader(4096, 4096), ""},
      {"20000 x 20000 in 1.5 MB", pngHeader(20000, 20000),
       "is a PNG of 400 million pixels (at most 17 million pixels)"},
      {"a header claiming 100000 squared", pngHeader(100000, 100000),
       "is a PNG of 10000 million pixels (at most 17 million pixels)"},
      {"a thin one of many pixels", pngHeader(1, 0x7fffffff),
       "is a PNG of 2147 million pixels (at most 17 million pixels)"},
      {"no pixels", pngHeader(0, 10), "is a PNG of no pixels"},
      {"cut in its header", pngHeader(10, 10).substr(0, 20), "is a PNG without its header"},
      {"a JPEG by its name", "\xff\xd8\xff\xe0", "is not a PNG or SVG picture"},
      {"nothing", "", "is not a PNG or SVG picture"},
  };
  for (const auto& c : cases) EXPECT_EQ(pngProblem(c.bytes), c.expected) << c.what;
}

// With the default viewBox of 100 x 100 units, a 1024-pixel box makes one unit 10.24 pixels.
std::string svg(const std::string& body, const std::string& size = R"(viewBox="0 0 100 100")") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + ">" + body + "</svg>";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One path of n cubic curves, each adding six numbers to the two of the starting point. The
// remainders vary the control points from curve to curve, and with each curve ending at 50 50 they
// cross one another a great deal.
std::string curves(int n) {
  std::string d = "M0 0";
  for (int i = 0; i < n; ++i) d += " C" + std::to_string(i % 100) + " 90 10 " + std::to_string(i % 97) + " 50 50";
  return R"(<path stroke="#000" stroke-width="2" d=")" + d + R"("/>)";
}

TEST(HostileDecoders, SvgsThatCostTooMuchToRasteriseAreTold) {
  struct Case {
    const char* what;
    std::string text;
    int box;
    std::string expected;
  };
  const std::string wide = R"(<line x1="0" y1="0" x2="100" y2="50" stroke="#000" stroke-width="300"/>)";
  const std::string full = R"(<rect width="100" height="100" fill="#8c4"/>)";
  const std::string small = R"(<circle cx="50" cy="50" r="5" fill="#8c4"/>)";
  // A full square costs the whole box, so 1000 of them at 1024 come to 1000 x 1024 x 1024 = 1049
  // million pixels, while 5 at 4096 are only 84 million. Doubling the box multiplies the cost by
  // four, as the wide strokes show: 295 million at 256, 1180 million at 512. The 2000 curves hold
  // 12002 numbers, under the coordinate bound, so they fail on steps; 400 paths of 62 numbers make
  // 24800 and fail on coordinates.
  const std::vector<Case> cases = {
      {"a few shapes at the largest size", svg(repeat(full, 5)), 4096, ""},
      {"a thousand small circles", svg(repeat(small, 1000)), 2048, ""},
      {"three thousand wide strokes, small", svg(repeat(wide, 3000)), 256,
       "is an SVG too costly to draw at this size: its shapes cover 295 million pixels (at most 200 million pixels)"},
      {"three thousand wide strokes", svg(repeat(wide, 3000)), 512,
       "is an SVG too costly to draw at this size: its shapes cover 1180 million pixels (at most 200 million pixels)"},
      {"a thousand full squares", svg(repeat(full, 1000)), 1024,
       "is an SVG too costly to draw at this size: its shapes cover 1049 million pixels (at most 200 million pixels)"},
      {"full squares grown by a group's transform",
       svg(R"x(<g transform="scale(10)">)x" + repeat(R"(<rect width="10" height="10"/>)", 300) + "</g>"), 1024,
       "is an SVG too costly to draw at this size: its shapes cover 315 million pixels (at most 200 million pixels)"},
      {"strokes widened by a style",
       svg(R"(<g style="stroke:#000;stroke-width:500">)" + repeat(R"(<path d="M0 0 l1 1"/>)", 300) + "</g>"), 1024,
       "is an SVG too costly to draw at this size: its shapes cover 315 million pixels (at most 200 million pixels)"},
      {"one path of thousands of crossing curves", svg(curves(2000)), 256,
       "is an SVG too costly to draw at this size: its paths take 9219 million steps (at most 2000 million)"},
      {"full squares drawn as a second part of a path",
       svg(repeat(R"(<path d="M0 0 h1 v1 Z M0 0 h100 v100 h-100 Z"/>)", 300)), 1024,
       "is an SVG too costly to draw at this size: its shapes cover 315 million pixels (at most 200 million pixels)"},
      {"a path of half a megabyte of junk", svg(R"(<path d=")" + std::string(500000, '#') + R"("/>)"), 1024, ""},
      {"too many shapes", svg(repeat(small, 5000)), 64, "is an SVG of more than 4000 shapes"},
      {"too many coordinates", svg(repeat(curves(10), 400)), 16, "is an SVG of more than 20000 coordinates"},
      {"a file over its bound", svg(std::string(1 << 20, ' ')), 64, "is an SVG larger than 1024 KB"},
  };
  for (const auto& c : cases) EXPECT_EQ(svgProblem(c.text, c.box, c.box), c.expected) << c.what;
  // Given one side, SDL_image sizes the other by the picture's own: a thin one is endless.
  const std::string thin = svg("", R"(width="1" height="100000")");
  // With both sides given the result is 4096 x 4096 whatever the picture's own shape, which is
  // within the bound.
  EXPECT_EQ(svgProblem(thin, 4096, 4096), "");
  // A side of 0 is worked out from the picture: 4096 wide at 1 to 100000 is 409.6 million rows,
  // and times 4096 that is 1677722 million pixels.
  EXPECT_EQ(svgProblem(thin, 4096, 0), "is an SVG of 1677722 million pixels at this size (at most 17 million pixels)");
}

// The game's own pictures at the largest texture the cache makes.
TEST(HostileDecoders, EveryGamePictureIsWithinTheBoundsAtTheLargestSize) {
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FARM_SOURCE_DIR) / "assets")) {
    if (entry.path().extension() != ".svg") continue;
    ++pictures;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(svgProblem(text.str(), 4096, 4096), "") << entry.path();
  }
  // A walk that found no pictures would pass without checking anything, so a minimum count is
  // asked for.
  EXPECT_GT(pictures, 100);
}

TEST(HostileDecoders, EveryGameSoundIsWithinTheBounds) {
  int sounds = 0;
  // Looks at this one folder only; unlike the picture test it does not go down into subfolders.
  for (const auto& entry : fs::directory_iterator(fs::path(FARM_SOURCE_DIR) / "assets" / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++sounds;
    std::ifstream in(entry.path(), std::ios::binary);
    // The empty braces make the default iterator, which stands for the end of the stream, so the
    // whole file is read.
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(soundProblem(bytes), "") << entry.path();
  }
  EXPECT_GT(sounds, 30);
}

// The size the header claims and the bytes that really follow are given apart, so a test can make
// a header that lies.
std::string wav(std::uint32_t rate, std::uint32_t channels, std::uint32_t bits, std::uint32_t dataBytes,
                std::size_t present) {
  std::string w = "RIFF";
  // The RIFF size counts what comes after it: 4 bytes for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, then the samples.
  putLe(w, 36 + dataBytes, 4);
  w += "WAVEfmt ";
  putLe(w, 16, 4);
  putLe(w, 1, 2);
  putLe(w, channels, 2);
  putLe(w, rate, 4);
  putLe(w, std::uint64_t(rate) * channels * bits / 8, 4);
  putLe(w, channels * bits / 8, 2);
  putLe(w, bits, 2);
  w += "data";
  putLe(w, dataBytes, 4);
  w.resize(w.size() + present);
  return w;
}

// An Ogg page of one stream: `lacing` gives each segment's bytes (a packet ends at one under 255).
std::string oggPage(const std::vector<unsigned char>& lacing, const std::string& body) {
  std::string page = "OggS";
  page += std::string(2, '\0');  // version, header type
  putLe(page, 0, 8);             // sample position
  putLe(page, 7, 4);             // stream
  putLe(page, 0, 8);             // sequence, checksum
  // The segment count is a single byte, so a page can take at most 255 segments. The body has to
  // be as long as their sum.
  page.push_back(char(lacing.size()));
  for (unsigned char l : lacing) page.push_back(char(l));
  return page + body;
}

// A Vorbis stream of 44.1 kHz mono, blocks of 256 and 2048 samples, then `pages` pages of
// 255 one-byte packets: a few KB whose packets decode to up to 1024 samples each.
std::string oggOfTinyPackets(int pages) {
  std::string id = "\x01vorbis";
  putLe(id, 0, 4);
  id.push_back(1);
  putLe(id, 44100, 4);
  id += std::string(12, '\0');
  // Both block sizes sit in one byte as powers of two: the low half is 8 for 256, the high half 11
  // for 2048.
  id += "\xb8\x01";
  // The header is 30 bytes long. Being under 255 it fits in one segment, which also ends the
  // packet.
  std::string ogg = oggPage({static_cast<unsigned char>(id.size())}, id);
  for (int i = 0; i < pages; ++i) ogg += oggPage(std::vector<unsigned char>(255, 1), std::string(255, 'x'));
  return ogg;
}

TEST(HostileDecoders, SoundsThatDecodeTooLongAreTold) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  // A sound of exactly 300 s passes: 2400000 bytes at 8000 a second. The header claiming 4 GB
  // passes too, because only 1000 bytes are there to play. For Ogg, 50 pages of 255 packets at
  // 1024 samples are 296 s at 44.1 kHz, and 60 pages are 355 s. The last case would play only
  // about 101 s, so it is its size that fails it.
  const std::vector<Case> cases = {
      {"a second of CD sound", wav(44100, 2, 16, 176400, 176400), ""},
      {"5 minutes at 8 kHz", wav(8000, 1, 8, 2400000, 2400000), ""},
      {"15 MB of 8-bit sound at 8 kHz", wav(8000, 1, 8, 15000000, 15000000), "would play 1875 s (at most 300 s)"},
      {"a data chunk claiming 4 GB of a short file", wav(44100, 1, 16, 0xffffffff, 1000), ""},
      {"a rate of one sample a second", wav(1, 1, 8, 1000, 1000), "would play 1000 s (at most 300 s)"},
      {"no rate", wav(0, 1, 8, 100, 100), "is a WAV of no sample rate or channels"},
      {"an MP3 by its name", "ID3\x03", "is not a WAV or Ogg Vorbis sound"},
      {"an Ogg of packets for 5 minutes", oggOfTinyPackets(50), ""},
      {"a 32 KB Ogg of packets for 6 minutes", oggOfTinyPackets(60), "would play 355 s (at most 300 s)"},
      {"an Ogg stream that is not Vorbis", oggPage({4}, "Opus"), "is an Ogg stream that is not Vorbis"},
      {"larger than its bound", wav(44100, 2, 16, 17u << 20, 17u << 20), "is larger than 16 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(soundProblem(c.bytes), c.expected) << c.what;
}

}  // namespace
}  // namespace farm::data
