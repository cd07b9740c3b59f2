#include "engine/audio/audio_system.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace farm {

namespace {

std::uint32_t readLe32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

float wavLengthSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return 0.0f;
  std::uint32_t bytesPerSecond = 0;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::uint32_t size = readLe32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.0f;
      bytesPerSecond = readLe32(fmt + 8);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      return bytesPerSecond ? float(size) / float(bytesPerSecond) : 0.0f;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0.0f;
}

void AudioSystem::update(float dt) {
  for (const auto& o : scene_.objects()) {
    AudioSource* source = o->audio();
    if (!source) continue;
    Voice& voice = voices_[source];
    const bool active = o->activeInHierarchy();
    if (active && !voice.wasActive && source->playOnAwake) source->play();
    if (!active && voice.wasActive && source->isPlaying()) source->stop();
    voice.wasActive = active;

    if (source->timesPlayed() != voice.plays) {  // started again: the clip runs from its top
      voice.plays = source->timesPlayed();
      voice.elapsed = 0.0f;
    } else if (source->isPlaying()) {
      voice.elapsed += dt;
    }
    if (source->isPlaying() && !source->loop && source->length > 0.0f && voice.elapsed >= source->length)
      source->markFinished();
  }
}

}  // namespace farm
