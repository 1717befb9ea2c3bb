// Without a usable sound device the presentation runs silently: every
// music call still works and the spectrum stays exactly zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "assets/music.h"
#include "assets/sync_table.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

// One setup without usable sound, passed on through the environment; `what` names it in failure
// messages.
struct Device {
  const char* driver;
  const char* device;  // AUDIODEV, or null
  const char* what;
};

TEST(NoSoundDevice, MusicRunsSilentlyWithAZeroSpectrum) {
  const Device devices[] = {
      {"kelvane-no-such-driver", nullptr, "no driver"},
      {"alsa", "hw:97,3", "a device that does not open"},
  };
  std::vector<unsigned char> mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
  ASSERT_FALSE(mp3.empty()) << "fixture missing";
  for (const Device& d : devices) {
    // The environment has to be in place before InitSound, since SDL reads the driver name when
    // its audio starts.
    setenv("SDL_AUDIODRIVER", d.driver, 1);
    if (d.device) setenv("AUDIODEV", d.device, 1);
    InitSound();
    MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
    EXPECT_TRUE(music->stream) << d.what << ": the stream opens even with nowhere to play it";
    PlayMusic(music);
    // Twenty polls at least 10 ms apart watch for 200 ms or more, so a spectrum that turns nonzero
    // only some time after PlayMusic is caught too.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const float* bands = GetSpectrum();
      ASSERT_TRUE(std::all_of(bands, bands + 512, [](float b) { return b == 0.0f; })) << d.what;
      ASSERT_EQ(GetSyncValue(SyncRow::RGBPhase), 0.0f) << d.what;
    }
    StopMusic(music);
    CloseMusic(music);
    // Cleared so that the device of one case cannot reach what runs later in this process.
    unsetenv("AUDIODEV");
  }
}

}  // namespace
