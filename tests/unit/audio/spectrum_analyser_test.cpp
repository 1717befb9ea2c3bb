/*
 * Feeds the spectrum analyser computed windows and checks the scale of its bands: a sine reads as
 * its amplitude in its own band, a constant as its mean in band 0, and zeros as exactly zero. Each
 * test fills one window of samples, runs Compute once and reads the bands it wrote.
 */
#include "platform/audio/spectrum_analyser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using audio::kSpectrumBands;
using audio::kSpectrumWindow;

struct ToneCase {
  int band;
  float amplitude;
  float phase;
};

class CentredSineTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(CentredSineTest, ReadsItsAmplitudeInItsBandAndNothingFurtherOut) {
  const ToneCase& c = GetParam();
  std::array<float, kSpectrumWindow> samples;
  for (int n = 0; n < kSpectrumWindow; ++n) {
    // The band number is the count of whole cycles in the window, so each tone sits exactly on its
    // band and not between two.
    samples[n] = c.amplitude * std::sin(2 * std::numbers::pi_v<float> * c.band * n / kSpectrumWindow + c.phase);
  }
  std::array<float, kSpectrumBands> bands;
  audio::SpectrumAnalyser analyser;
  analyser.Compute(samples.data(), bands.data());
  EXPECT_NEAR(bands[c.band], c.amplitude, c.amplitude * 1e-3);
  for (int k = 0; k < kSpectrumBands; ++k) {
    // The direct neighbours are left out because a tone may spread into them.
    if (std::abs(k - c.band) > 1) {
      EXPECT_LT(bands[k], 1e-4f) << "band " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, CentredSineTest,
                         ::testing::Values(ToneCase{100, 1.0f, 0.0f},  // band 100: 4306.6 Hz, full scale
                                           ToneCase{100, 0.01f, 1.0f}, ToneCase{1, 0.5f, 0.3f},
                                           ToneCase{40, 0.25f, 2.0f}, ToneCase{511, 1.0f, 0.7f}));

TEST(SpectrumAnalyser, BandZeroReadsTheMean) {
  std::array<float, kSpectrumWindow> samples;
  samples.fill(0.3f);
  std::array<float, kSpectrumBands> bands;
  audio::SpectrumAnalyser analyser;
  analyser.Compute(samples.data(), bands.data());
  EXPECT_NEAR(bands[0], 0.3f, 1e-4f);
  EXPECT_LT(bands[2], 1e-4f);
}

TEST(SpectrumAnalyser, SilenceIsExactlyZero) {
  std::array<float, kSpectrumWindow> samples{};
  std::array<float, kSpectrumBands> bands;
  // Filled with ones first, so a band that Compute left unwritten would fail.
  bands.fill(1.0f);
  audio::SpectrumAnalyser analyser;
  analyser.Compute(samples.data(), bands.data());
  for (float band : bands) EXPECT_EQ(band, 0.0f);
}

}  // namespace
