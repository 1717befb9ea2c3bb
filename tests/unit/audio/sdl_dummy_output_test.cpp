// The real output path through SDL with its dummy driver, which calls back
// at the pace of a real device without making a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "assets/music.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_audio::kFirstToneBand;
using test_audio::kSecondToneBand;

bool Silent(const float* bands) { return std::all_of(bands, bands + 512, [](float b) { return b == 0.0f; }); }

// Polls the spectrum every millisecond until `heard` holds; the time it
// took, or a negative duration after `limit`.
template <typename Condition>
Clock::duration WaitFor(Condition heard, Clock::duration limit) {
  Clock::time_point start = Clock::now();
  while (Clock::now() - start < limit) {
    if (heard(GetSpectrum())) return Clock::now() - start;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Clock::duration(-1);
}

TEST(SdlDummyOutput, PlaysTheMusicAtItsPaceAndStops) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  InitSound();
  std::vector<unsigned char> mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
  ASSERT_FALSE(mp3.empty()) << "fixture missing";
  MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  ASSERT_TRUE(music->stream);
  EXPECT_TRUE(Silent(GetSpectrum()));

  using std::chrono::milliseconds;
  PlayMusic(music);
  // What a callback writes is heard only after the device buffer ahead of
  // it (2048 samples, 46 ms): the spectrum stays silent until then.
  Clock::duration firstSound = WaitFor([](const float* b) { return !Silent(b); }, milliseconds(1000));
  ASSERT_GE(firstSound.count(), 0) << "nothing heard";
  EXPECT_GE(firstSound, milliseconds(46));

  Clock::duration firstTone = WaitFor([](const float* b) { return b[kFirstToneBand] > 0.4f; }, milliseconds(1000));
  ASSERT_GE(firstTone.count(), 0) << "the first tone never came";
  Clock::duration secondTone = WaitFor(
      [](const float* b) { return b[kSecondToneBand] > 0.4f && b[kFirstToneBand] < 0.05f; }, milliseconds(1500));
  ASSERT_GE(secondTone.count(), 0) << "the second tone never came";
  // The second tone begins 0.6 s of music after the first; playback runs
  // in real time, neither stalled nor racing ahead.
  EXPECT_GT(secondTone, milliseconds(350));
  EXPECT_LT(secondTone, milliseconds(900));

  StopMusic(music);
  Clock::duration silence = WaitFor(Silent, milliseconds(1000));
  EXPECT_GE(silence.count(), 0) << "still heard after StopMusic";
  CloseMusic(music);
}

}  // namespace
