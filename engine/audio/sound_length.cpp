#include "engine/audio/sound_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_system.h"

namespace farm {

namespace {

constexpr std::size_t kPageHeader = 27;  // up to the segment count; the segment table follows
// A page holds at most 255 segments of 255 bytes: the last page starts within this of the end.
constexpr std::size_t kLongestPage = kPageHeader + 255 + 255 * 255;

std::uint64_t readLe(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

bool isPageAt(const unsigned char* p, std::size_t left) {
  return left >= kPageHeader && std::memcmp(p, "OggS", 4) == 0 && p[4] == 0;  // version 0
}

// The bytes a page takes, header and body, or 0 if they run past `left`.
std::size_t pageBytes(const unsigned char* p, std::size_t left) {
  const std::size_t segments = p[26];
  if (left < kPageHeader + segments) return 0;
  std::size_t bytes = kPageHeader + segments;
  for (std::size_t i = 0; i < segments; ++i) bytes += p[kPageHeader + i];
  return bytes <= left ? bytes : 0;
}

struct Stream {
  std::uint32_t serial = 0;
  std::uint32_t sampleRate = 0;
};

// The first page carries the identification header alone: "\x01vorbis", version 0, channels,
// sample rate.
bool readIdentification(std::ifstream& in, Stream& stream) {
  std::array<unsigned char, kPageHeader + 255 + 16> head{};
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  const auto got = std::size_t(in.gcount());
  if (!isPageAt(head.data(), got)) return false;
  const std::size_t body = kPageHeader + head[26];
  const unsigned char* id = head.data() + body;
  if (got < body + 16 || std::memcmp(id, "\x01vorbis", 7) != 0 || readLe(id + 7, 4) != 0 || id[11] == 0) return false;
  stream.serial = std::uint32_t(readLe(head.data() + 14, 4));
  stream.sampleRate = std::uint32_t(readLe(id + 12, 4));
  return stream.sampleRate > 0;
}

// The sample position of the stream's page that ends the file: the number of samples in all.
// -1 if the file does not end in a whole page of the stream.
std::int64_t lastGranule(std::ifstream& in, const Stream& stream) {
  in.clear();
  in.seekg(0, std::ios::end);
  const auto size = std::uint64_t(in.tellg());
  const std::uint64_t start = size > kLongestPage ? size - kLongestPage : 0;
  std::vector<unsigned char> tail(std::size_t(size - start));
  in.seekg(std::streamoff(start));
  if (!in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size()))) return -1;
  for (std::size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
    const unsigned char* p = tail.data() + at;
    const std::size_t left = tail.size() - at;
    if (!isPageAt(p, left) || pageBytes(p, left) != left) continue;
    if (std::uint32_t(readLe(p + 14, 4)) != stream.serial) return -1;
    return std::int64_t(readLe(p + 6, 8));
  }
  return -1;
}

}  // namespace

float oggVorbisLengthSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  Stream stream;
  if (!readIdentification(in, stream)) return 0.0f;
  const std::int64_t samples = lastGranule(in, stream);
  // As a WAV's length is its data's bytes over bytes a second: the same samples, the same float.
  return samples > 0 ? float(samples) / float(stream.sampleRate) : 0.0f;
}

float soundLengthSeconds(const std::filesystem::path& file) {
  char magic[4] = {};
  std::ifstream(file, std::ios::binary).read(magic, 4);
  if (std::memcmp(magic, "OggS", 4) == 0) return oggVorbisLengthSeconds(file);
  return wavLengthSeconds(file);
}

}  // namespace farm
