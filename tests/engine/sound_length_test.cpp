// Sound lengths: the engine ends a one-shot sound after its clip's length, so the Ogg Vorbis
// copies the web build packs must say exactly what their WAVs say.
#include "engine/audio/sound_length.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"

namespace farm::testing {
namespace {

namespace fs = std::filesystem;

class SoundLength : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("farm_sounds_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::vector<unsigned char>& bytes) {
    fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }

  fs::path dir_;
};

void putLe(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// One Ogg page of `body` (under 255 bytes: one segment). The checksum is left 0: the length
// reader does not check it, as SDL_mixer's decoder does.
std::vector<unsigned char> page(std::int64_t granule, std::uint32_t serial, const std::vector<unsigned char>& body) {
  std::vector<unsigned char> p{'O', 'g', 'g', 'S', 0, 0};
  putLe(p, std::uint64_t(granule), 8);
  putLe(p, serial, 4);
  putLe(p, 0, 4);  // sequence
  putLe(p, 0, 4);  // checksum
  p.push_back(1);
  p.push_back(static_cast<unsigned char>(body.size()));
  p.insert(p.end(), body.begin(), body.end());
  return p;
}

std::vector<unsigned char> identification(std::uint32_t rate, const char* codec = "\x01vorbis") {
  std::vector<unsigned char> id(codec, codec + 7);
  putLe(id, 0, 4);  // version
  id.push_back(1);  // channels
  putLe(id, rate, 4);
  for (int i = 0; i < 3; ++i) putLe(id, 0, 4);  // bitrates
  id.push_back(0xb8);
  id.push_back(1);
  return id;
}

std::vector<unsigned char> join(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(SoundLength, OggVorbisLengthIsTheLastPagesSamplesOverTheRate) {
  const std::vector<unsigned char> audio(200, 0x55);
  const auto first = page(0, 7, identification(22050));
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    float seconds;
  };
  const Case cases[] = {
      {"three pages", join({first, page(11025, 7, audio), page(33075, 7, audio)}), 1.5f},
      {"the file cut inside its last page",
       [&] {
         auto cut = join({first, page(11025, 7, audio), page(33075, 7, audio)});
         cut.resize(cut.size() - 20);
         return cut;
       }(),
       0.0f},
      {"a last page of another stream", join({first, page(33075, 8, audio)}), 0.0f},
      {"a last page with no sample position", join({first, page(-1, 7, audio)}), 0.0f},
      {"an Opus stream", join({page(0, 7, identification(48000, "OpusHea")), page(48000, 7, audio)}), 0.0f},
      {"a sample rate of 0", join({page(0, 7, identification(0)), page(48000, 7, audio)}), 0.0f},
      {"the identification page alone", first, 0.0f},
      {"not a sound", {'h', 'e', 'l', 'l', 'o'}, 0.0f},
      {"empty", {}, 0.0f},
  };
  for (const Case& c : cases) {
    const fs::path file = write("clip.wav", c.bytes);  // the web build keeps the WAV's name
    EXPECT_EQ(soundLengthSeconds(file), c.seconds) << c.what;
  }
  EXPECT_EQ(soundLengthSeconds(dir_ / "missing.wav"), 0.0f);
}

TEST_F(SoundLength, AWavIsReadAsAWav) {
  std::vector<unsigned char> wav{'R', 'I', 'F', 'F'};
  putLe(wav, 36 + 8820, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<unsigned char>(c));
  putLe(wav, 16, 4);
  putLe(wav, 1, 2);      // PCM
  putLe(wav, 1, 2);      // mono
  putLe(wav, 22050, 4);  // rate
  putLe(wav, 44100, 4);  // bytes a second
  putLe(wav, 2, 2);
  putLe(wav, 16, 2);
  for (char c : std::string("data")) wav.push_back(static_cast<unsigned char>(c));
  putLe(wav, 8820, 4);
  wav.resize(wav.size() + 8820);
  EXPECT_EQ(soundLengthSeconds(write("clip.wav", wav)), 0.2f);
}

// Every sound of the game, packed for the web as tools/build-web-sounds.sh makes it, is Ogg
// Vorbis of the very length its WAV has: a one-shot sound ends on the same frame in the
// browser as in the window build and in a headless scenario.
TEST_F(SoundLength, EveryGameSoundPackedForTheWebKeepsItsExactLength) {
  const fs::path source = fs::path(FARM_SOURCE_DIR) / "assets" / "sounds";
  const fs::path script = fs::path(FARM_SOURCE_DIR) / "tools" / "build-web-sounds.sh";
  const std::string command = "'" + script.string() + "' '" + source.string() + "' '" + dir_.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int sounds = 0;
  std::uintmax_t wavBytes = 0, packedBytes = 0;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".wav") continue;
    ++sounds;
    const fs::path packed = dir_ / entry.path().filename();
    char magic[4] = {};
    std::ifstream(packed, std::ios::binary).read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "OggS") << packed;
    const float wav = wavLengthSeconds(entry.path());
    EXPECT_GT(wav, 0.0f) << entry.path();
    EXPECT_EQ(soundLengthSeconds(packed), wav) << entry.path().filename();
    std::ifstream in(packed, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(soundProblem(bytes), "") << "the mixer takes it: " << entry.path().filename();
    wavBytes += fs::file_size(entry.path());
    packedBytes += fs::file_size(packed);
  }
  EXPECT_GT(sounds, 0);
  EXPECT_LT(packedBytes * 4, wavBytes) << "the sounds pack to a quarter of their size at most";
}

}  // namespace
}  // namespace farm::testing
