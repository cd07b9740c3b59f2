// The committed sounds as the game and the web build take them: every file in assets/sounds is a
// 44.1 kHz 16-bit mono PCM WAV whose header tells its real length (the engine ends a one-shot
// after the length the header gives), every clip the scene data names is one of them, a length the
// scene data states is the file's own, and the recorded voices sit at one loudness.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace farm::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = FARM_SOURCE_DIR;

struct Wav {
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::uint32_t dataBytes = 0;        // as the header says
  std::vector<std::int16_t> samples;  // as many as the file holds
};

std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

Wav readWav(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  Wav wav;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return wav;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t size = le(chunk + 4, 4);
    const std::size_t body = at + 8;
    if (!std::memcmp(chunk, "fmt ", 4) && size >= 16 && body + 16 <= bytes.size()) {
      wav.format = std::uint16_t(le(chunk + 8, 2));
      wav.channels = std::uint16_t(le(chunk + 10, 2));
      wav.rate = le(chunk + 12, 4);
      wav.bits = std::uint16_t(le(chunk + 22, 2));
    } else if (!std::memcmp(chunk, "data", 4)) {
      wav.dataBytes = size;
      for (std::size_t i = body; i + 1 < bytes.size() && i + 1 < body + size; i += 2)
        wav.samples.push_back(std::int16_t(le(bytes.data() + i, 2)));
      break;
    }
    at = body + size + (size & 1);
  }
  return wav;
}

struct Level {
  double peakDb, rmsDb;
};

Level level(const std::vector<std::int16_t>& samples) {
  double peak = 0, sum = 0;
  for (const std::int16_t s : samples) {
    peak = std::max(peak, std::abs(double(s)));
    sum += double(s) * s;
  }
  const double rms = std::sqrt(sum / double(samples.size()));
  return {20 * std::log10(peak / 32768), 20 * std::log10(rms / 32768)};
}

// Every "audio" object anywhere in the scene and prefab files.
void collectAudio(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "audio" && value.is_object()) out.push_back(value);
      collectAudio(value, out);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) collectAudio(value, out);
  }
}

struct NamedAudio {
  std::string file;
  nlohmann::json audio;
};

std::vector<NamedAudio> sceneAudio() {
  std::vector<NamedAudio> all;
  for (const char* folder : {"data/scenes", "data/prefabs"})
    for (const auto& entry : fs::directory_iterator(kRoot / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::vector<nlohmann::json> found;
      collectAudio(nlohmann::json::parse(in), found);
      for (auto& audio : found) all.push_back({entry.path().filename().string(), std::move(audio)});
    }
  return all;
}

TEST(SoundFiles, EveryWavIsTheGamesFormatAndItsHeaderTellsItsLength) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(kRoot / "assets/sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    const std::string name = entry.path().filename().string();
    const Wav wav = readWav(entry.path());
    EXPECT_EQ(wav.format, 1) << name << ": not PCM";
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.rate, 44100u) << name;
    EXPECT_EQ(wav.bits, 16) << name;
    EXPECT_GT(wav.samples.size(), 0u) << name;
    EXPECT_EQ(wav.dataBytes, wav.samples.size() * 2) << name << ": the header's length is not the file's";
  }
  EXPECT_GT(count, 30);
}

TEST(SoundFiles, EveryClipTheSceneDataNamesIsAGameWavOfTheLengthItStates) {
  const std::vector<NamedAudio> audio = sceneAudio();
  int clips = 0, lengths = 0;
  for (const auto& [file, source] : audio) {
    if (!source.contains("clip")) continue;  // a template's shared settings, the clip given per object
    ++clips;
    const std::string clip = source["clip"];
    const fs::path path = kRoot / "assets" / clip;
    EXPECT_EQ(path.extension(), ".wav") << file << ": " << clip;
    const Wav wav = readWav(path);
    ASSERT_GT(wav.samples.size(), 0u) << file << ": " << clip << " is missing or no WAV";
    if (!source.contains("length")) continue;
    ++lengths;
    EXPECT_NEAR(double(wav.samples.size()) / wav.rate, source["length"].get<double>(), 0.5 / 44100)
        << file << ": " << clip << " is not as long as the scene data says";
  }
  EXPECT_GT(clips, 25);
  EXPECT_GE(lengths, 2);  // the farm map's two ambient sounds at least
}

TEST(SoundFiles, TheRecordingsSitAtOneLoudnessWithoutClipping) {
  for (const char* name :
       {"moo.wav", "neigh.wav", "baa.wav", "cluck.wav", "splash.wav", "bucket_dip.wav", "birds_ambient.wav"}) {
    const Wav wav = readWav(kRoot / "assets/sounds" / name);
    ASSERT_GT(wav.samples.size(), 0u) << name;
    const Level l = level(wav.samples);
    EXPECT_NEAR(l.rmsDb, -20.0, 0.1) << name;
    EXPECT_LE(l.peakDb, -0.95) << name;
    // Trimmed: neither end is a stretch of silence.
    const std::size_t edge = 441;  // 10 ms
    const auto loud = [&](std::size_t from) {
      for (std::size_t i = from; i < from + edge; ++i)
        if (std::abs(wav.samples[i]) > 16) return true;
      return false;
    };
    EXPECT_TRUE(loud(0)) << name << " starts with silence";
    EXPECT_TRUE(loud(wav.samples.size() - 2 * edge)) << name << " ends with silence";
  }
}

}  // namespace
}  // namespace farm::testing
