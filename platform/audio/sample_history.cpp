/*
 * Keeps mono samples in a ring under absolute numbers, sample p in slot p % kCapacity, beside an
 * anchor from which the heard position is extrapolated. Append raises writeEnd before it stores
 * and written after; Copy checks them the other way round, written first and writeEnd last. The
 * counters are loaded and then stored, not incremented atomically, so there must be a single
 * writer.
 */
#include "platform/audio/sample_history.h"

#include <algorithm>

#include "platform/audio/decoder.h"

namespace audio {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}

SampleHistory::SampleHistory() {
  for (std::atomic<float>& sample : ring) sample.store(0.0f, kRelaxed);
}

void SampleHistory::Append(const int16_t* stereo, int32_t frames) {
  int64_t begin = written.load(kRelaxed);
  // Announce the overwrite before doing it, so that a reader who sees any
  // of the new samples also sees the announcement.
  writeEnd.store(begin + frames, kRelaxed);
  std::atomic_thread_fence(std::memory_order_release);
  for (int32_t i = 0; i < frames; ++i) {
    // The mean of both channels scaled to -1..1: left 16384 with right 0 gives 0.25.
    float mono = (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) * (0.5f / 32768.0f);
    ring[(begin + i) % kCapacity].store(mono, kRelaxed);
  }
  written.store(begin + frames, std::memory_order_release);
}

void SampleHistory::Restart(int64_t position) {
  for (std::atomic<float>& sample : ring) sample.store(0.0f, kRelaxed);
  writeEnd.store(position, kRelaxed);
  written.store(position, std::memory_order_release);
}

void SampleHistory::SetHeard(int64_t position, int64_t atNs, int64_t maxAdvance) {
  uint32_t s = sequence.load(kRelaxed);
  // An odd sequence marks an update under way; HeardPosition retries on an odd or changed value,
  // so it never mixes two anchors.
  sequence.store(s + 1, kRelaxed);
  std::atomic_thread_fence(std::memory_order_release);
  heardPosition.store(position, kRelaxed);
  heardAtNs.store(atNs, kRelaxed);
  heardMaxAdvance.store(maxAdvance, kRelaxed);
  sequence.store(s + 2, std::memory_order_release);
}

int64_t SampleHistory::HeardPosition(int64_t nowNs) const {
  uint32_t before;
  uint32_t after;
  int64_t position;
  int64_t atNs;
  int64_t maxAdvance;
  do {
    before = sequence.load(std::memory_order_acquire);
    position = heardPosition.load(kRelaxed);
    atNs = heardAtNs.load(kRelaxed);
    maxAdvance = heardMaxAdvance.load(kRelaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    after = sequence.load(kRelaxed);
  } while (before != after || (before & 1) != 0);
  // A minute bounds the product; maxAdvance is far smaller anyway.
  int64_t elapsedNs = std::clamp<int64_t>(nowNs - atNs, 0, 60'000'000'000);
  int64_t elapsed = elapsedNs * kSampleRate / 1'000'000'000;
  // 10 ms after the anchor adds 441 samples; a maxAdvance of 0 holds the position still.
  return position + std::min(elapsed, maxAdvance);
}

bool SampleHistory::Copy(int64_t first, int32_t count, float* out) const {
  if (first + count > written.load(std::memory_order_acquire)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int64_t position = first + i;
    out[i] = position < 0 ? 0.0f : ring[position % kCapacity].load(kRelaxed);
  }
  // Pairs with the release fence in Append: if a load above saw a new sample, the load below sees
  // its announcement.
  std::atomic_thread_fence(std::memory_order_acquire);
  // With writeEnd at 40000, samples below 7232 may be gone, so a copy from 7000 fails.
  int64_t overwrittenBelow = writeEnd.load(kRelaxed) - kCapacity;
  return std::max<int64_t>(first, 0) >= overwrittenBelow;
}

}  // namespace audio
