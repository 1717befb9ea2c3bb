#pragma once
#include <cstdint>

// While one lives, the frame clock counts frames instead of time: each
// Advance moves it on by exactly 1/fps seconds, so every frame's delta is
// one step whatever the machine's speed.
class SteppedClock {
 public:
  explicit SteppedClock(int fps);
  // The monotonic clock again, from now on.
  ~SteppedClock();
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  // Before the frame clock's tick of each frame.
  void Advance();
  double Step() const { return 1.0 / fps; }

 private:
  int fps;
};
