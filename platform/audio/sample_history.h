#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace audio {

// The last samples the output has played (as a mono mix, numbered from the
// first sample the output ever produced) and which of them the listener
// hears at a given moment. One thread writes, another reads, with no lock:
// the ring holds atomics and a reader checks after copying that none of
// what it copied was overwritten meanwhile; the heard anchor is a seqlock.
class SampleHistory {
 public:
  static constexpr int32_t kCapacity = 32768;  // 0.74 s at 44.1 kHz

  SampleHistory();

  // Writer: appends interleaved 16-bit stereo frames, mixed to mono.
  void Append(const int16_t* stereo, int32_t frames);
  // Writer, with no reader meanwhile: the next sample appended is number
  // `position`, and everything before it reads as silence.
  void Restart(int64_t position);
  // Writer: from atNs on the listener hears `position`, moving on at the
  // sample rate (steady clock) for at most maxAdvance samples.
  void SetHeard(int64_t position, int64_t atNs, int64_t maxAdvance);

  // Reader: the position heard at nowNs (steady clock nanoseconds).
  int64_t HeardPosition(int64_t nowNs) const;
  // Reader: copies count samples starting at `first`; positions before the
  // first sample are silence. False when they are not (or no longer) in
  // the ring.
  bool Copy(int64_t first, int32_t count, float* out) const;

 private:
  std::array<std::atomic<float>, kCapacity> ring;
  std::atomic<int64_t> writeEnd{0};  // writes may have begun up to here
  std::atomic<int64_t> written{0};   // every sample before this is in the ring
  std::atomic<uint32_t> sequence{0};
  std::atomic<int64_t> heardPosition{0};
  std::atomic<int64_t> heardAtNs{0};
  std::atomic<int64_t> heardMaxAdvance{0};
};

}  // namespace audio
