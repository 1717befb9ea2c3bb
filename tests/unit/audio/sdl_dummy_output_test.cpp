// The real output path through SDL with its dummy driver, which calls back
// as a real device does without making a sound. Everything is measured on
// the output's own clock, the samples heard, never on the wall clock: a
// loaded machine delays the callbacks and the polls, not what is heard at
// a given sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

#include "assets/music.h"
#include "platform/audio/output.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

using test_audio::kFirstToneBand;
using test_audio::kSecondToneBand;

// What a callback writes is heard one device buffer after it began.
constexpr int64_t kDeviceBuffer = 2048;
constexpr int64_t kWindow = 1024;  // samples a spectrum looks at
constexpr int64_t kToneLength = 44100 * 6 / 10;  // samples of 0.6 s at 44.1 kHz
// Coding smears a tone's edges; spectra that near them are not judged.
constexpr int64_t kEdge = 2048;
// Limits for what never comes, not measurements.
constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr int kPlays = 10;

enum class Heard { Silence, FirstTone, SecondTone, Other };

std::ostream& operator<<(std::ostream& out, Heard heard) {
  const char* names[] = {"silence", "the first tone", "the second tone", "something else"};
  return out << names[static_cast<int>(heard)];
}

Heard Classify(const float* bands) {
  if (std::all_of(bands, bands + 512, [](float b) { return b == 0.0f; })) return Heard::Silence;
  if (bands[kFirstToneBand] > 0.4f && bands[kSecondToneBand] < 0.05f) return Heard::FirstTone;
  if (bands[kSecondToneBand] > 0.4f && bands[kFirstToneBand] < 0.05f) return Heard::SecondTone;
  return Heard::Other;
}

// The spectrum heard now, and where it ends on the output's clock.
Heard Poll(int64_t& end) {
  const Heard heard = Classify(GetSpectrum());
  end = audio::HeardSpectrumEnd();
  return heard;
}

void Rest() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Spectra judged well inside each tone.
struct Judged {
  int first = 0;
  int second = 0;
};

// Plays the two tones once from the start, judging every spectrum whose
// place in the music is known well enough, then stops them.
void PlayOnce(const std::vector<unsigned char>& mp3, Judged& judged, std::chrono::steady_clock::time_point giveUp) {
  MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  ASSERT_TRUE(music->stream);
  // Until the device calls back the heard position is where the output
  // stood before; once it has moved on by more than a buffer it follows the
  // callbacks as described below.
  int64_t start = 0;
  Poll(start);
  int64_t before = start;
  do {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the device never called back";
    Rest();
    ASSERT_EQ(Poll(before), Heard::Silence);
  } while (before <= start + kDeviceBuffer);
  PlayMusic(music);
  int64_t after = 0;
  Poll(after);
  // The music starts with a callback after Play, which is heard a device
  // buffer later: at least one buffer past `before`, at most two past
  // `after`. A spectrum ending at `end` thus looks at music up to between
  // end - after - 2 buffers and end - before - 1 buffer.
  auto earliest = [&](int64_t end) { return end - after - 2 * kDeviceBuffer; };
  auto latest = [&](int64_t end) { return end - before - kDeviceBuffer; };
  for (int64_t end = after; earliest(end) < 2 * kToneLength - kEdge;) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the output stalled at sample " << end;
    Rest();
    const Heard heard = Poll(end);
    if (latest(end) <= 0) {
      ASSERT_EQ(heard, Heard::Silence) << "heard before the device buffer ahead of it, at " << end;
    } else if (earliest(end) >= kWindow + kEdge && latest(end) <= kToneLength - kEdge) {
      ASSERT_EQ(heard, Heard::FirstTone) << "at sample " << end;
      ++judged.first;
    } else if (earliest(end) >= kToneLength + kWindow + kEdge && latest(end) <= 2 * kToneLength - kEdge) {
      ASSERT_EQ(heard, Heard::SecondTone) << "at sample " << end;
      ++judged.second;
    }
  }
  StopMusic(music);
  for (int64_t end = 0; Poll(end) != Heard::Silence;) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "still heard after StopMusic";
    Rest();
  }
  CloseMusic(music);
}

TEST(SdlDummyOutput, PlaysTheMusicAtItsPaceAndStops) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // A fixed-step run before this one hands the output back when it ends.
    MusicClock earlier;
    InitSound();
    AdvanceMusicClock(0.5);
  }
  InitSound();
  std::vector<unsigned char> mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
  ASSERT_FALSE(mp3.empty()) << "fixture missing";
  // A poll that waits for the processor while a tone plays misses it: the
  // tones are played again until each was seen. Everything seen is judged.
  Judged judged;
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
  for (int play = 0; play < kPlays && (judged.first == 0 || judged.second == 0); ++play) {
    ASSERT_NO_FATAL_FAILURE(PlayOnce(mp3, judged, giveUp));
  }
  EXPECT_GT(judged.first, 0) << "no spectrum well inside the first tone";
  EXPECT_GT(judged.second, 0) << "no spectrum well inside the second tone";
}

}  // namespace
