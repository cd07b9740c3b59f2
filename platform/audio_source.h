#pragma once
#include <string>

#include "platform/component.h"

namespace farm {

// What scene data sets on a sound.
struct AudioSettings {
  std::string clip;  // path under assets/
  bool loop = false;
  float volume = 1.0f;
  bool playOnAwake = false;    // starts whenever its object becomes active
  bool playOnContact = false;  // starts whenever a contact of its object begins
  bool playOnTap = false;      // starts whenever a tap that no rule takes lands on its object
  float length = 0.0f;         // seconds; 0 = unknown (the mixer tells, if any)
};

// A sound on an object. The engine's audio service starts and stops the mix;
// the source itself only records what the scripts asked for.
class AudioSource : public SettingsComponent<AudioSettings> {
 public:
  static constexpr ComponentKind kind{"audio", "audio source"};
  using Settings::clip;
  using Settings::length;
  using Settings::loop;
  using Settings::playOnAwake;
  using Settings::playOnContact;
  using Settings::playOnTap;
  using Settings::volume;
  using SettingsComponent::SettingsComponent;

  void play() {
    playing_ = true;
    ++playRequests_;
    ++plays_;
  }
  void stop() {
    playing_ = false;
    ++stopRequests_;
  }
  bool isPlaying() const { return playing_; }

  // Engine side: requests not yet handed to the mixer, and the clip ending.
  int takePlayRequests() {
    int n = playRequests_;
    playRequests_ = 0;
    return n;
  }
  int takeStopRequests() {
    int n = stopRequests_;
    stopRequests_ = 0;
    return n;
  }
  void markFinished() { playing_ = false; }
  int timesPlayed() const { return plays_; }  // since the scene loaded

 private:
  bool playing_ = false;
  int playRequests_ = 0;
  int stopRequests_ = 0;
  int plays_ = 0;
};

}  // namespace farm
