#pragma once
#include <filesystem>
#include <unordered_map>

#include "engine/core/scene.h"

namespace farm {

// What each audio source is doing, kept by the engine so a headless run hears
// the same story the mixer plays: a play-on-awake source starts whenever its
// object comes on, a source whose object goes off stops, and a one-shot sound
// ends after its clip's length. The mixer only follows these requests.
class AudioSystem {
 public:
  explicit AudioSystem(Scene& scene) : scene_(scene) {}

  void update(float dt);

 private:
  struct Voice {
    bool wasActive = false;
    float elapsed = 0.0f;
    int plays = 0;  // the source's play count when `elapsed` started
  };

  Scene& scene_;
  std::unordered_map<const AudioSource*, Voice> voices_;
};

// The length in seconds of a PCM WAV file, or 0 if it can't be told. The scene
// loader sets each source's length with soundLengthSeconds (sound_length.h), once per clip.
float wavLengthSeconds(const std::filesystem::path& file);

}  // namespace farm
