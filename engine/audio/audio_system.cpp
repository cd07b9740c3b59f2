/*
 * Compares each source's active state and play count with those of the last update to find starts,
 * stops and finished one-shots, and measures WAV files from their bytes.
 */
#include "engine/audio/audio_system.h"

#include <string>

#include "engine/audio/sound_length.h"
#include "engine/data/safe_file.h"

namespace farm {

float wavLengthSeconds(const std::filesystem::path& file) {
  std::string bytes;
  if (data::readFile(file, bytes, data::kMaxSoundFileBytes) != data::FileRead::Ok) return 0.0f;
  return wavLengthOf(bytes);
}

void AudioSystem::update(float dt) {
  for (const auto& o : scene_.objects()) {
    AudioSource* source = o->audio();
    if (!source) continue;
    // A new entry starts as inactive, so a source already on when first seen counts as just
    // switched on.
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
    // A length of 0 means unknown, so such a clip isn't ended here.
    if (source->isPlaying() && !source->loop && source->length > 0.0f && voice.elapsed >= source->length)
      source->markFinished();
  }
}

}  // namespace farm
