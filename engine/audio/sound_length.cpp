#include "engine/audio/sound_length.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/data/data_limits.h"
#include "engine/data/safe_file.h"

namespace farm {

namespace {

using Bytes = std::string_view;

const unsigned char* at(Bytes bytes, std::size_t offset) {
  return reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
}

std::uint64_t readLe(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// ---- WAV ----

struct WavFormat {
  std::uint32_t channels = 0, rate = 0, bytesPerSecond = 0, bits = 0;
};

struct WavData {
  WavFormat format;
  std::uint64_t declared = 0;  // the data chunk's size as its header says
  std::uint64_t present = 0;   // as much of it as the file holds
  bool found = false;
};

WavData readWav(Bytes bytes) {
  WavData wav;
  if (bytes.size() < 12 || std::memcmp(at(bytes, 0), "RIFF", 4) != 0 || std::memcmp(at(bytes, 8), "WAVE", 4) != 0)
    return wav;
  for (std::uint64_t chunk = 12; chunk + 8 <= bytes.size();) {
    const std::uint64_t size = readLe(at(bytes, std::size_t(chunk) + 4), 4);
    const std::uint64_t body = chunk + 8;
    if (std::memcmp(at(bytes, std::size_t(chunk)), "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > bytes.size()) return wav;
      const unsigned char* f = at(bytes, std::size_t(body));
      wav.format = {std::uint32_t(readLe(f + 2, 2)), std::uint32_t(readLe(f + 4, 4)), std::uint32_t(readLe(f + 8, 4)),
                    std::uint32_t(readLe(f + 14, 2))};
    } else if (std::memcmp(at(bytes, std::size_t(chunk)), "data", 4) == 0) {
      wav.declared = size;
      wav.present = std::min<std::uint64_t>(size, bytes.size() - body);
      wav.found = true;
      return wav;
    }
    chunk = body + size + (size & 1);
  }
  return wav;
}

// ---- Ogg Vorbis ----

constexpr std::size_t kPageHeader = 27;  // up to the segment count; the segment table follows
// A page holds at most 255 segments of 255 bytes: the last page starts within this of the end.
constexpr std::size_t kLongestPage = kPageHeader + 255 + 255 * 255;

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
  std::uint32_t longBlock = 0;  // samples of the longer of the stream's two block sizes
};

// The first page carries the identification header alone: "\x01vorbis", version 0, channels,
// sample rate, three bit rates, the two block sizes.
bool readIdentification(Bytes bytes, Stream& stream) {
  if (!isPageAt(at(bytes, 0), bytes.size())) return false;
  const std::size_t body = kPageHeader + *at(bytes, 26);
  if (bytes.size() < body + 30) return false;
  const unsigned char* id = at(bytes, body);
  if (std::memcmp(id, "\x01vorbis", 7) != 0 || readLe(id + 7, 4) != 0 || id[11] == 0) return false;
  stream.serial = std::uint32_t(readLe(at(bytes, 14), 4));
  stream.sampleRate = std::uint32_t(readLe(id + 12, 4));
  stream.longBlock = 1u << std::min(id[28] >> 4, 13);
  return stream.sampleRate > 0;
}

// The sample position of the stream's page that ends the file: the number of samples in all.
// -1 if the file does not end in a whole page of the stream.
std::int64_t lastGranule(Bytes bytes, const Stream& stream) {
  const Bytes tail = bytes.substr(bytes.size() > kLongestPage ? bytes.size() - kLongestPage : 0);
  for (std::size_t offset = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; offset-- > 0;) {
    const unsigned char* p = at(tail, offset);
    const std::size_t left = tail.size() - offset;
    if (!isPageAt(p, left) || pageBytes(p, left) != left) continue;
    if (std::uint32_t(readLe(p + 14, 4)) != stream.serial) return -1;
    return std::int64_t(readLe(p + 6, 8));
  }
  return -1;
}

// The packets of the file's pages from its start: each ends at a segment shorter than 255.
std::uint64_t packets(Bytes bytes) {
  std::uint64_t count = 0;
  for (std::size_t offset = 0; offset < bytes.size();) {
    const unsigned char* p = at(bytes, offset);
    const std::size_t page = isPageAt(p, bytes.size() - offset) ? pageBytes(p, bytes.size() - offset) : 0;
    if (page == 0) break;
    for (std::size_t i = 0; i < p[26]; ++i) count += p[kPageHeader + i] < 255;
    offset += page;
  }
  return count;
}

float oggLength(Bytes bytes) {
  Stream stream;
  if (!readIdentification(bytes, stream)) return 0.0f;
  const std::int64_t samples = lastGranule(bytes, stream);
  // As a WAV's length is its data's bytes over bytes a second: the same samples, the same float.
  return samples > 0 ? float(samples) / float(stream.sampleRate) : 0.0f;
}

bool isOgg(Bytes bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

std::string secondsText(double seconds) {
  return std::to_string(static_cast<long long>(std::min(seconds, 1e15))) + " s";
}

std::string tooLong(double seconds) {
  return "would play " + secondsText(seconds) + " (at most " + secondsText(data::kMaxSoundSeconds) + ")";
}

}  // namespace

float wavLengthOf(Bytes bytes) {
  const WavData wav = readWav(bytes);
  return wav.found && wav.format.bytesPerSecond ? float(wav.declared) / float(wav.format.bytesPerSecond) : 0.0f;
}

float soundLengthOf(Bytes bytes) { return isOgg(bytes) ? oggLength(bytes) : wavLengthOf(bytes); }

float soundLengthSeconds(const std::filesystem::path& file) {
  std::string bytes;
  if (data::readFile(file, bytes, data::kMaxSoundFileBytes) != data::FileRead::Ok) return 0.0f;
  return soundLengthOf(bytes);
}

float soundLengthSeconds(const std::filesystem::path& assetsDir, const std::string& clip) {
  std::string bytes;
  if (data::readInside(assetsDir, clip, bytes, data::kMaxSoundFileBytes) != data::FileRead::Ok) return 0.0f;
  return soundLengthOf(bytes);
}

float oggVorbisLengthSeconds(const std::filesystem::path& file) {
  std::string bytes;
  if (data::readFile(file, bytes, data::kMaxSoundFileBytes) != data::FileRead::Ok) return 0.0f;
  return oggLength(bytes);
}

std::string soundProblem(Bytes bytes) {
  if (bytes.size() > data::kMaxSoundFileBytes)
    return "is larger than " + std::to_string(data::kMaxSoundFileBytes >> 20) + " MB";
  if (isOgg(bytes)) {
    Stream stream;
    if (!readIdentification(bytes, stream)) return "is an Ogg stream that is not Vorbis";
    // A packet decodes to at most half the longer block: what the stream could hold, whatever
    // its last page claims.
    const double most = double(packets(bytes)) * (stream.longBlock / 2) / stream.sampleRate;
    return most > data::kMaxSoundSeconds ? tooLong(most) : "";
  }
  const WavData wav = readWav(bytes);
  if (!wav.found) return "is not a WAV or Ogg Vorbis sound";
  const WavFormat& f = wav.format;
  if (f.rate == 0 || f.channels == 0) return "is a WAV of no sample rate or channels";
  // Compressed WAVs hold four bits a sample at least.
  const double frames = double(wav.present) * 8.0 / (double(f.channels) * std::max(f.bits, 4u));
  const double seconds = frames / f.rate;
  return seconds > data::kMaxSoundSeconds ? tooLong(seconds) : "";
}

}  // namespace farm
