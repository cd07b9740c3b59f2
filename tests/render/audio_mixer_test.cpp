// The mixer on SDL's dummy audio driver: real channels, no speakers.
#include "frontend/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_system.h"

namespace farm {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(FARM_SOURCE_DIR) / "assets";

class AudioMixerTest : public ::testing::Test {
 protected:
  // Set before a test makes its mixer, and the final 1 replaces a value already in the
  // environment.
  AudioMixerTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Adds an object with a sound to the scene but does not start it. The clip's path is relative to
  // the assets folder given to the mixer.
  AudioSource& source(const std::string& name, const std::string& clip, bool loop, bool playOnAwake) {
    AudioSource& a = scene.create(name).addAudio();
    a.clip = clip;
    a.loop = loop;
    a.playOnAwake = playOnAwake;
    return a;
  }

  // The log and the scene belong to the fixture, so they outlive the mixer that each test makes as
  // a local and whose callback writes here.
  std::vector<std::string> log;
  Scene scene{"Sounds"};
};

// The engine's audio state asks for play-on-awake sounds; the mixer follows, as in a frame.
TEST_F(AudioMixerTest, PlayOnAwakeFollowsTheObjectBeingActive) {
  AudioMixer mixer(kAssets, [this](const std::string& l) { log.push_back(l); });
  ASSERT_TRUE(mixer.open()) << (log.empty() ? "" : log[0]);
  AudioSource& music = source("sound", "sounds/music.wav", true, true);
  AudioSource& quiet = source("quiet", "sounds/moo.wav", false, false);
  AudioSystem sounds(scene);
  // The order matters: the audio state must make its request before the mixer looks for it. The
  // other way round, the checks straight after a frame would see the state of the frame before.
  auto frame = [&] {
    sounds.update(0.016f);
    mixer.update(scene, 0.016f);
  };

  frame();
  EXPECT_TRUE(mixer.sounding(music)) << "play on awake starts with the scene";
  EXPECT_FALSE(mixer.sounding(quiet)) << "without play on awake nothing starts";

  music.gameObject().setActive(false);
  frame();
  EXPECT_FALSE(mixer.sounding(music)) << "switched off: silent";

  music.gameObject().setActive(true);
  frame();
  EXPECT_TRUE(mixer.sounding(music)) << "switched on again: starts again";
  // The message is evaluated only when the check fails, and then the log has a first line.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(AudioMixerTest, PlayAndStopRequestsReachTheChannel) {
  AudioMixer mixer(kAssets, {});
  ASSERT_TRUE(mixer.open());
  // Looping, so that silence in the checks below comes from a request and not from the clip
  // running out.
  AudioSource& moo = source("cow", "sounds/moo.wav", true, false);

  moo.play();
  mixer.update(scene, 0.016f);
  EXPECT_TRUE(mixer.sounding(moo));
  moo.stop();
  mixer.update(scene, 0.016f);
  EXPECT_FALSE(mixer.sounding(moo));
  EXPECT_FALSE(moo.isPlaying());

  // Both requests fall between two updates, so the mixer meets them together.
  moo.stop();
  moo.play();  // the later request wins
  mixer.update(scene, 0.016f);
  EXPECT_TRUE(mixer.sounding(moo));

  const Scene next{"Next"};
  // No update follows before the check, so this call alone must silence the channel.
  mixer.sceneShown(next);
  EXPECT_FALSE(mixer.sounding(moo)) << "a scene load silences the old scene";
}

TEST_F(AudioMixerTest, ShortSoundFinishesAndTellsItsLength) {
  AudioMixer mixer(kAssets, {});
  ASSERT_TRUE(mixer.open());
  AudioSource& tap = source("button", "sounds/tap.wav", false, false);
  tap.play();
  mixer.update(scene, 0.016f);
  EXPECT_GT(tap.length, 0.0f) << "the clip's length comes from the mixer";
  // The dummy driver consumes sound in real time; wait well past the clip's end.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ends when the sound is marked finished or after ten seconds, so a sound that never ends fails
  // the check below instead of hanging the test.
  while (tap.isPlaying() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mixer.update(scene, 0.02f);
  }
  EXPECT_FALSE(tap.isPlaying()) << "a finished one-shot is marked finished";
  EXPECT_FALSE(mixer.sounding(tap));
}

TEST_F(AudioMixerTest, MissingClipIsReportedOnceAndPlaysNothing) {
  AudioMixer mixer(kAssets, [this](const std::string& l) { log.push_back(l); });
  ASSERT_TRUE(mixer.open());
  AudioSource& lost = source("lost", "sounds/none_such.wav", false, false);
  // Three requests for the same missing file, of which only one may leave a line in the log.
  for (int i = 0; i < 3; ++i) {
    lost.play();
    mixer.update(scene, 0.016f);
  }
  EXPECT_FALSE(mixer.sounding(lost));
  ASSERT_EQ(log.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the reason after it free to vary.
  EXPECT_EQ(log[0].rfind("sound 'sounds/none_such.wav' could not be loaded: ", 0), 0u) << log[0];
}

TEST_F(AudioMixerTest, NoDeviceMeansSilenceAndOneLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  // The driver's name has to be read during construction: the dummy driver is set again before
  // open() is asked, and open() must still report that there is no device.
  AudioMixer mixer(kAssets, [this](const std::string& l) { log.push_back(l); });
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(mixer.open());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("no audio device (", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("): playing without sound"), std::string::npos) << log[0];

  AudioSource& music = source("sound", "sounds/music.wav", true, true);
  mixer.update(scene, 0.016f);  // must not touch the mixer
  EXPECT_FALSE(mixer.sounding(music));
  // Still the one line from the start: updating without a device adds no further reports.
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace farm
