/*
 * Plays the scene's sounds on SDL_mixer's channels. Each update passes the objects' sources to
 * updateSource, which takes their play and stop requests, starts or halts the sound and reports
 * one that has ended. voices_ remembers the channel a source last got, owners_ the source a
 * channel last served; a sound counts as a source's own only while the two agree and the channel
 * still plays. Clips are decoded on first use and kept until the mixer goes. With no device open,
 * updates, clips and scene changes do nothing.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>

#include "engine/audio/sound_length.h"
#include "engine/data/data_limits.h"
#include "engine/data/safe_file.h"

namespace farm {

namespace {

// Every button answers a press with a soft tap, whatever the scene plays.
constexpr const char* kTapSound = "sounds/tap.wav";
constexpr float kTapVolume = 0.6f;

}  // namespace

AudioMixer::AudioMixer(std::filesystem::path assetsDir, LogSink log)
    : assetsDir_(std::move(assetsDir)), log_(std::move(log)) {
  std::string reason;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    reason = SDL_GetError();
  else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    reason = Mix_GetError();
    // Undone here, since the destructor returns early when open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = reason.empty();
  if (!open_) {
    if (log_) log_("no audio device (" + reason + "): playing without sound");
    return;
  }
  Mix_AllocateChannels(kChannels);
}

AudioMixer::~AudioMixer() {
  if (!open_) return;
  // Order matters: silence the channels, free the chunks, then close the device. Left to the
  // member's own destructor, the chunks would be freed after Mix_CloseAudio.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::update(Scene& scene, float) {
  if (!open_) return;
  for (const auto& object : scene.objects())
    if (AudioSource* source = object->audio()) updateSource(*source, voices_[source]);
}

void AudioMixer::updateSource(AudioSource& source, Voice& voice) {
  const bool active = source.gameObject().activeInHierarchy();
  const int plays = source.takePlayRequests();
  const int stops = source.takeStopRequests();

  if (!active) {
    // Asked before halt, which forgets the channel.
    if (owns(source, voice)) source.markFinished();
    halt(source, voice);
    return;
  }
  // Requests within one frame: the source's own flag says which came last.
  if (plays > 0 && source.isPlaying())
    start(source, voice);
  else if (stops > 0)
    halt(source, voice);

  if (owns(source, voice)) {
    Mix_Volume(voice.channel, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  } else if (voice.channel >= 0) {
    // The sound ran out or its channel went to another; forgetting the channel makes this report
    // happen once.
    voice.channel = -1;
    source.markFinished();
  }
}

void AudioMixer::start(AudioSource& source, Voice& voice) {
  halt(source, voice);
  Mix_Chunk* sound = chunk(source);
  if (!sound) return;
  // -1 takes any free channel; as the loop count it repeats for ever, while 0 plays once.
  const int channel = Mix_PlayChannel(-1, sound, source.loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is skipped
  // A channel keeps the volume of its last sound, so each start sets it: 0.5 becomes 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  owners_[channel] = &source;
  voice.channel = channel;
}

void AudioMixer::halt(const AudioSource& source, Voice& voice) {
  if (voice.channel < 0) return;
  // A finished sound's channel may already play another source's.
  if (owners_[voice.channel] == &source) {
    Mix_HaltChannel(voice.channel);
    owners_[voice.channel] = nullptr;
  }
  voice.channel = -1;
}

bool AudioMixer::owns(const AudioSource& source, const Voice& voice) const {
  return voice.channel >= 0 && owners_[voice.channel] == &source && Mix_Playing(voice.channel);
}

bool AudioMixer::sounding(const AudioSource& source) const {
  auto it = voices_.find(&source);
  return it != voices_.end() && owns(source, it->second);
}

Mix_Chunk* AudioMixer::load(const std::string& clip) {
  // A clip that failed once is not read or logged again.
  if (clip.empty() || failed_.count(clip)) return nullptr;
  auto it = chunks_.find(clip);
  if (it == chunks_.end()) {
    std::string error;
    ChunkHandle loaded = decode(clip, error);
    if (!loaded) {
      failed_.insert(clip);
      if (log_) log_("sound '" + clip + "' could not be loaded: " + error + " (playing without it)");
      return nullptr;
    }
    it = chunks_.emplace(clip, std::move(loaded)).first;
  }
  return it->second.get();
}

// Read whole and judged before SDL_mixer sees it: it would read a pipe without end, and
// decode a whole sound, however long, into memory at the device's rate.
ChunkHandle AudioMixer::decode(const std::string& clip, std::string& error) const {
  std::string bytes;
  if (const auto read = data::readInside(assetsDir_, clip, bytes, data::kMaxSoundFileBytes);
      read != data::FileRead::Ok) {
    error = data::fileProblem(read, data::kMaxSoundFileBytes);
    return nullptr;
  }
  if (error = soundProblem(bytes); !error.empty()) return nullptr;
  // SDL reads straight from `bytes`, which must outlive the load; the 1 has Mix_LoadWAV_RW close
  // `file`.
  SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  ChunkHandle chunk(file ? Mix_LoadWAV_RW(file, 1) : nullptr);
  if (!chunk) error = Mix_GetError();
  return chunk;
}

void AudioMixer::playClip(const std::string& clip, float volume) {
  if (!open_) return;
  Mix_Chunk* sound = load(clip);
  if (!sound) return;
  const int channel = Mix_PlayChannel(-1, sound, 0);
  if (channel < 0 || channel >= kChannels) return;
  // A source that used this channel before no longer owns it, so its halt cannot cut this sound
  // off.
  owners_[channel] = nullptr;
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* AudioMixer::chunk(AudioSource& source) {
  Mix_Chunk* sound = load(source.clip);
  if (!sound) return nullptr;
  // Worked out once, from the decoded size: at 44100 Hz, 16-bit stereo, a second is 176400 bytes,
  // so 352800 bytes last 2 s.
  if (source.length <= 0.0f) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0)
      source.length = float(sound->alen) / float(frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
  }
  return sound;
}

void AudioMixer::sceneShown(const Scene&) {
  if (open_) stopAll();
}

void AudioMixer::buttonPressed(const GameObject&) { playClip(kTapSound, kTapVolume); }

// Both maps hold bare source pointers, so they are emptied together; decoded chunks stay for the
// next scene.
void AudioMixer::stopAll() {
  Mix_HaltChannel(-1);
  owners_.fill(nullptr);
  voices_.clear();
}

}  // namespace farm
