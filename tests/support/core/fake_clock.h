#pragma once
#include <cstdint>

#include "core/frame_clock.h"

// A frame clock driven by hand, the process's clock while it lives: each
// Step(seconds) then Tick() gives exactly that delta (counted in
// microseconds so fixed steps stay exact).
class FakeClock : public TimeSource {
 public:
  FakeClock() : clock(*this) {}
  void Set(int64_t microseconds) { now = microseconds; }
  void Advance(int64_t microseconds) { now += microseconds; }
  // Advances and ticks: the next frame's delta.
  void Frame(int64_t microseconds) {
    Advance(microseconds);
    FrameClock::Tick();
  }

  int64_t Now() const override { return now; }
  int64_t CountsPerSecond() const override { return 1000000; }

 private:
  int64_t now = 0;
  FrameClock clock;
};
