/*
 * Turns a block of samples into band magnitudes: each sample is weighted by a precomputed window,
 * kiss_fftr transforms the result, and the bin lengths are scaled. The plan and buffers in Impl
 * are reused by each Compute, so calls on one analyser must not overlap.
 */
#include "platform/audio/spectrum_analyser.h"

#include <kiss_fftr.h>

#include <array>
#include <cmath>
#include <numbers>

namespace audio {

struct SpectrumAnalyser::Impl {
  kiss_fftr_cfg fft = kiss_fftr_alloc(kSpectrumWindow, 0, nullptr, nullptr);
  std::array<float, kSpectrumWindow> window{};
  std::array<float, kSpectrumWindow> shaped{};
  std::array<kiss_fft_cpx, kSpectrumWindow / 2 + 1> bins{};

  Impl() {
    // Periodic Hann: band-centred sines land on one bin with no spill past
    // its two neighbours, whatever their phase.
    for (int32_t n = 0; n < kSpectrumWindow; ++n) {
      window[n] = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * n / kSpectrumWindow);
    }
  }
  ~Impl() { kiss_fftr_free(fft); }
};

SpectrumAnalyser::SpectrumAnalyser() : impl(std::make_unique<Impl>()) {}
SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::Compute(const float* samples, float* bands) {
  for (int32_t n = 0; n < kSpectrumWindow; ++n) impl->shaped[n] = samples[n] * impl->window[n];
  kiss_fftr(impl->fft, impl->shaped.data(), impl->bins.data());
  constexpr float kBandScale = 4.0f / kSpectrumWindow;
  for (int32_t k = 0; k < kSpectrumBands; ++k) {
    // Band 0 has no mirrored negative frequency to make up for, hence half the scale: a constant
    // 0.5 sums to 256 under the window, and 256 * 2 / 1024 gives 0.5.
    float scale = k == 0 ? kBandScale / 2 : kBandScale;
    bands[k] = std::hypot(impl->bins[k].r, impl->bins[k].i) * scale;
  }
}

}  // namespace audio
