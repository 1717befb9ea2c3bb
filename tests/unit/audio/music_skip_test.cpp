// Starting the soundtrack part-way: a seek lands on the samples a decode
// from the start gives there, and after a skip on the music clock the
// spectrum is that of a run that played all along, frame after frame.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "assets/music.h"
#include "platform/audio/decoder.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int32_t kCompared = 4096;  // stereo frames compared after a seek

std::vector<int16_t> ReadFrames(audio::Stream& stream, int64_t frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * audio::kChannels);
  const int32_t read = stream.Read(samples.data(), static_cast<int32_t>(frames));
  samples.resize(static_cast<size_t>(read) * audio::kChannels);
  return samples;
}

TEST(MusicSkip, ASeekLandsOnTheSamplesADecodeFromTheStartGives) {
  MusicStream* reference = OpenMusic(ResourceId::Soundtrack);
  ASSERT_TRUE(reference && reference->stream);
  // The start, inside a frame of the stream, just before a frame's end,
  // mid-stream, late; in rising order, more than a comparison apart.
  const int64_t offsets[] = {0, 1152 * 5 + 700, 1152 * 10 + 1151, 1152 * 300 + 17, 44100 * 30 + 5,
                             44100 * 140 + 333};
  int64_t at = 0;
  for (int64_t offset : offsets) {
    ReadFrames(*reference->stream, offset - at);
    const std::vector<int16_t> expected = ReadFrames(*reference->stream, kCompared);
    at = offset + kCompared;
    ASSERT_EQ(expected.size(), size_t{kCompared} * audio::kChannels) << offset;

    MusicStream* sought = OpenMusic(ResourceId::Soundtrack);
    ASSERT_TRUE(sought->stream->Seek(offset)) << offset;
    EXPECT_EQ(ReadFrames(*sought->stream, kCompared), expected) << "seek to frame " << offset;
    CloseMusic(sought);
  }
  CloseMusic(reference);

  MusicStream* past = OpenMusic(ResourceId::Soundtrack);
  past->stream->Seek(int64_t{44100} * 600);
  EXPECT_TRUE(ReadFrames(*past->stream, 1024).empty()) << "past the end nothing is left";
  EXPECT_TRUE(past->stream->Finished());
  CloseMusic(past);
}

// The same output serves every run in turn: each starts silent, the
// soundtrack playing from frame musicFrame on, and gives the spectra of
// the frames from firstKept to lastFrame. Skipped frames give none.
struct Run {
  int musicFrame;
  int skippedUntil;  // frames before this one are skipped (0: none)
  int lastFrame;
};

std::vector<std::array<float, 512>> Spectra(const Run& run) {
  std::vector<std::array<float, 512>> spectra;
  MusicStream* music = nullptr;
  if (run.skippedUntil > 0) BeginMusicSkip();
  for (int frame = 0; frame <= run.lastFrame; ++frame) {
    if (frame == run.skippedUntil && run.skippedUntil > 0) EndMusicSkip();
    if (frame == run.musicFrame) {
      music = OpenMusic(ResourceId::Soundtrack);
      PlayMusic(music);
    }
    if (frame >= run.skippedUntil) {
      std::array<float, 512> bands;
      const float* spectrum = GetSpectrum();
      std::copy(spectrum, spectrum + 512, bands.begin());
      spectra.push_back(bands);
    }
    AdvanceMusicClock(kStep);
  }
  StopMusic(music);
  CloseMusic(music);
  // Silence between runs, longer than the spectrum's window.
  AdvanceMusicClock(0.1);
  return spectra;
}

class MusicSkipOnTheClock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseMusicClock();
    InitSound();
  }
};

TEST_F(MusicSkipOnTheClock, SpectrumAfterASkipIsThatOfAFullRun) {
  struct Case {
    const char* what;
    int musicFrame;
    int start;
  };
  const Case cases[] = {
      {"well into the music", 40, 40 + 60 * 25},
      {"less than a window after the music began", 40, 41},
      {"on the frame the music begins", 40, 40},
      {"before the music begins", 40, 20},
  };
  for (const Case& c : cases) {
    const int last = c.start + 30;
    const auto full = Spectra({c.musicFrame, 0, last});
    const auto skipped = Spectra({c.musicFrame, c.start, last});
    ASSERT_EQ(skipped.size(), size_t(last - c.start + 1)) << c.what;
    bool heardMusic = false;
    for (size_t i = 0; i < skipped.size(); ++i) {
      const auto& expected = full[static_cast<size_t>(c.start) + i];
      for (float band : expected) heardMusic |= band != 0.0f;
      for (int band = 0; band < 512; ++band)
        ASSERT_EQ(skipped[i][band], expected[band]) << c.what << ", frame " << c.start + i << ", band " << band;
    }
    EXPECT_TRUE(heardMusic) << c.what << ": the frames compared hold music";
  }
}

TEST_F(MusicSkipOnTheClock, WithoutMusicASkipLeavesSilence) {
  AdvanceMusicClock(0.5);
  BeginMusicSkip();
  for (int frame = 0; frame < 100; ++frame) AdvanceMusicClock(kStep);
  EndMusicSkip();
  const float* spectrum = GetSpectrum();
  for (int band = 0; band < 512; ++band) ASSERT_EQ(spectrum[band], 0.0f) << band;
}

}  // namespace

namespace {

TEST_F(MusicSkipOnTheClock, ACancelledSkipPlaysNothing) {
  BeginMusicSkip();
  MusicStream* music = OpenMusic(ResourceId::Soundtrack);
  PlayMusic(music);
  for (int frame = 0; frame < 120; ++frame) AdvanceMusicClock(kStep);
  CancelMusicSkip();
  AdvanceMusicClock(0.5);
  const float* spectrum = GetSpectrum();
  for (int band = 0; band < 512; ++band) ASSERT_EQ(spectrum[band], 0.0f) << band;
  StopMusic(music);
  CloseMusic(music);
}

}  // namespace
