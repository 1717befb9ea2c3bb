// The music on a caller-driven clock, as fixed-step runs use it: no sound
// device, the spectrum of the music at the clock's position.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "assets/music.h"
#include "assets/sync_table.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

using test_audio::kFirstToneBand;
using test_audio::kSecondToneBand;
using test_audio::kToneAmplitude;

// The clock is chosen before InitSound, and both run once for the suite. The tests therefore share
// one output whose clock runs on from test to test, so each must stop and close the music it
// starts.
class MusicClockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseMusicClock();
    InitSound();
  }
  void SetUp() override {
    mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
    ASSERT_FALSE(mp3.empty()) << "fixture missing";
  }
  MusicStream* Open() { return OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size())); }
  // Copies the bands out so that spectra from different moments can be compared, without relying
  // on how long the values behind GetSpectrum's pointer last.
  static std::array<float, 512> Spectrum() {
    const float* bands = GetSpectrum();
    std::array<float, 512> copy;
    std::copy(bands, bands + 512, copy.begin());
    return copy;
  }
  static int Loudest(const std::array<float, 512>& bands) {
    return static_cast<int>(std::max_element(bands.begin(), bands.end()) - bands.begin());
  }

  // Kept as a member so that the bytes outlive the streams a test opens over them.
  std::vector<unsigned char> mp3;
};

TEST_F(MusicClockTest, SpectrumFollowsTheMusicAtTheClock) {
  AdvanceMusicClock(0.25);
  for (float band : Spectrum()) ASSERT_EQ(band, 0.0f) << "before the music starts";

  MusicStream* music = Open();
  PlayMusic(music);
  // The first tone holds from 0 to 0.6 s of music time, the second to 1.2 s.
  AdvanceMusicClock(0.3);
  // 0.3 s is the middle of the first tone, well clear of the change at 0.6 s.
  std::array<float, 512> first = Spectrum();
  EXPECT_EQ(Loudest(first), kFirstToneBand);
  EXPECT_NEAR(first[kFirstToneBand], kToneAmplitude, 0.05);
  EXPECT_LT(first[kSecondToneBand], 0.01);
  // Both sync rows follow band 100 of the same spectrum and differ only in scale, 256 against 32.
  EXPECT_FLOAT_EQ(GetSyncValue(SyncRow::RGBPhase), first[100] * 256);
  EXPECT_FLOAT_EQ(GetSyncValue(SyncRow::ObjectWireframe), first[100] * 32);

  // 0.3 + 0.6 = 0.9 s, the middle of the second tone.
  AdvanceMusicClock(0.6);
  std::array<float, 512> second = Spectrum();
  EXPECT_EQ(Loudest(second), kSecondToneBand);
  EXPECT_NEAR(second[kSecondToneBand], kToneAmplitude, 0.05);
  EXPECT_LT(second[kFirstToneBand], 0.01);

  // 1024 samples after the end only silence is heard; the music does not loop.
  AdvanceMusicClock(0.3 + 1024.0 / 44100);
  // The clock now stands at 0.9 + 0.3 = 1.2 s of music plus about 23 ms.
  for (float band : Spectrum()) ASSERT_EQ(band, 0.0f) << "after the end";
  StopMusic(music);
  CloseMusic(music);
}

TEST_F(MusicClockTest, TheSameClockGivesTheSameSpectrumOnEveryRun) {
  auto run = [this] {
    std::vector<std::array<float, 512>> spectra;
    MusicStream* music = Open();
    PlayMusic(music);
    // 70 frames of 1/60 s are about 1.17 s, so the run crosses the tone change but stops just
    // short of the end.
    for (int frame = 0; frame < 70; ++frame) {
      AdvanceMusicClock(1.0 / 60);
      spectra.push_back(Spectrum());
      spectra.push_back(Spectrum());  // asked twice in a frame: the same
    }
    StopMusic(music);
    CloseMusic(music);
    // Silence after the close clears the last music out of the spectrum, so that a second run
    // starts from the same state.
    AdvanceMusicClock(0.5);
    return spectra;
  };
  std::vector<std::array<float, 512>> once = run();
  for (size_t i = 0; i + 1 < once.size(); i += 2) ASSERT_EQ(once[i], once[i + 1]);
  // Entries come in pairs, so 20 and 60 belong to frames 10 and 30, about 0.18 s and 0.52 s in.
  // Both lie in the first tone: the spectrum has to change even while one tone holds.
  EXPECT_NE(once[20], once[60]) << "the spectrum moves with the music";
  EXPECT_EQ(run(), once);
}

TEST_F(MusicClockTest, HeardSamplesAreSilenceThenTheMusicFromPlayOn) {
  MusicStream* reference = Open();
  std::vector<int16_t> music(test_audio::kTwoTonesFrames * 2);
  ASSERT_EQ(reference->stream->Read(music.data(), test_audio::kTwoTonesFrames), test_audio::kTwoTonesFrames);
  CloseMusic(reference);

  std::vector<int16_t> heard;
  AdvanceMusicClock(0.1, &heard);
  // 0.1 s at 44100 Hz is 4410 frames of two samples each.
  ASSERT_EQ(heard.size(), 4410u * 2);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));

  MusicStream* played = Open();
  PlayMusic(played);
  heard.clear();
  for (int frame = 0; frame < 80; ++frame) AdvanceMusicClock(1.0 / 60, &heard);  // 1.333 s
  // Each step adds 44100 / 60 = 735 frames, and 80 steps make 58800.
  ASSERT_EQ(heard.size(), 58800u * 2);
  // The comparison runs over the length of the music, which is shorter than what was heard; the
  // rest is checked for silence next.
  EXPECT_TRUE(std::equal(music.begin(), music.end(), heard.begin()));
  EXPECT_TRUE(std::all_of(heard.begin() + music.size(), heard.end(), [](int16_t s) { return s == 0; }));
  StopMusic(played);
  CloseMusic(played);
}

// Stopping at 0.2 s, long before the music ends at 1.2 s, means the silence can only come from the
// stop.
TEST_F(MusicClockTest, AStoppedStreamIsNoLongerHeard) {
  MusicStream* music = Open();
  PlayMusic(music);
  AdvanceMusicClock(0.2);
  StopMusic(music);
  std::vector<int16_t> heard;
  AdvanceMusicClock(0.1, &heard);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
  // The 0.1 s since the stop must also have cleared the earlier music from the spectrum.
  for (float band : Spectrum()) ASSERT_EQ(band, 0.0f);
  CloseMusic(music);
}

}  // namespace
