#pragma once
#include <cstdint>

#include "core/frame_clock.h"

// Drives FrameClock by hand: each Step(seconds) then Tick() gives exactly
// that delta (counted in microseconds so fixed steps stay exact).
class FakeClock {
 public:
  FakeClock() {
    now = 0;
    FrameClock::SetCounterSource(&Read, 1000000);
  }
  ~FakeClock() { FrameClock::SetCounterSource(nullptr, 0); }
  void Set(int64_t microseconds) { now = microseconds; }
  void Advance(int64_t microseconds) { now += microseconds; }
  // Advances and ticks: the next frame's delta.
  void Frame(int64_t microseconds) {
    Advance(microseconds);
    FrameClock::Tick();
  }

 private:
  static int64_t Read() { return now; }
  static inline int64_t now = 0;
};
