// A paused output through SDL's dummy driver: what is heard stands still,
// and plays on once unpaused. Judged on the output's own clock; the waits
// are for something to happen, with a cap only for what never comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "assets/music.h"
#include "platform/audio/output.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

constexpr auto kGiveUp = std::chrono::seconds(60);
constexpr int64_t kDeviceBuffer = 2048;
constexpr int kPollsWhilePaused = 20;

int64_t HeardEnd() {
  GetSpectrum();
  return audio::HeardSpectrumEnd();
}

TEST(OutputPause, WhatIsHeardStandsStillUntilUnpaused) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  InitSound();
  std::vector<unsigned char> mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
  ASSERT_FALSE(mp3.empty()) << "fixture missing";
  MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  ASSERT_TRUE(music->stream);
  PlayMusic(music);
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
  const int64_t start = HeardEnd();
  while (HeardEnd() < start + 2 * kDeviceBuffer) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the device never called back";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  audio::PauseOutput(true);
  const int64_t held = HeardEnd();
  const std::vector<float> spectrum(GetSpectrum(), GetSpectrum() + 512);
  for (int poll = 0; poll < kPollsWhilePaused; ++poll) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(HeardEnd(), held) << "heard on while paused";
    ASSERT_EQ(std::vector<float>(GetSpectrum(), GetSpectrum() + 512), spectrum);
  }

  audio::PauseOutput(false);
  while (HeardEnd() <= held) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "never played on";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  StopMusic(music);
  CloseMusic(music);
}

}  // namespace
