#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/game.h"
#include "frontend/sdl_handles.h"

namespace farm {

// The scene's audio sources on SDL2_mixer: the play and stop requests that the
// engine's AudioSystem makes (play-on-awake included), looping, volume, and
// silence when the object goes inactive. The scene's music is just its looping
// play-on-awake source.
// A new scene silences the old one; a press on a button answers with a soft tap.
// Without an audio device the game plays on silently after one line.
class AudioMixer : public AudioOutput, public PresentationListener {
 public:
  static constexpr int kChannels = 32;

  AudioMixer(std::filesystem::path assetsDir, LogSink log);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool open() const { return open_; }
  void update(Scene& scene, float dt) override;
  void sceneShown(const Scene& scene) override;
  void buttonPressed(const GameObject& button) override;

  // A sound of the game's own, not of the scene (the tap of a button).
  void playClip(const std::string& clip, float volume);

  // Whether a source's sound is on a channel now.
  bool sounding(const AudioSource& source) const;

 private:
  struct Voice {
    int channel = -1;
  };
  void updateSource(AudioSource& source, Voice& voice);
  void start(AudioSource& source, Voice& voice);
  void halt(const AudioSource& source, Voice& voice);
  bool owns(const AudioSource& source, const Voice& voice) const;
  Mix_Chunk* chunk(AudioSource& source);
  Mix_Chunk* load(const std::string& clip);
  ChunkHandle decode(const std::string& clip, std::string& error) const;
  void stopAll();

  std::filesystem::path assetsDir_;
  LogSink log_;
  bool open_ = false;
  std::map<const AudioSource*, Voice> voices_;
  std::array<const AudioSource*, kChannels> owners_{};  // which source each channel plays for
  std::map<std::string, ChunkHandle> chunks_;
  std::set<std::string> failed_;
};

}  // namespace farm
