#pragma once
#include <cstdint>
#include <memory>

namespace audio {

constexpr int32_t kSpectrumWindow = 1024;  // samples per transform
constexpr int32_t kSpectrumBands = 512;    // band k is centred on k * 44100 / 1024 Hz

// Magnitude spectrum of a window of mono samples in -1..1.
//
// Scaling: the window is Hann-shaped (coherent gain 1/2), so band k reads
// 4 |X[k]| / N with N = 1024; a sine of amplitude A centred on band k then
// reads A there (a full-scale sine reads about 1.0). Band 0 reads
// 2 |X[0]| / N, the mean of the window. Bands are 43.07 Hz apart: band 100
// is centred on 4306.6 Hz.
class SpectrumAnalyser {
 public:
  SpectrumAnalyser();
  ~SpectrumAnalyser();
  SpectrumAnalyser(const SpectrumAnalyser&) = delete;
  SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

  // samples: kSpectrumWindow values, oldest first; bands: kSpectrumBands out.
  void Compute(const float* samples, float* bands);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace audio
