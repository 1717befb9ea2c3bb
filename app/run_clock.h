#pragma once
#include <cstdint>

#include "core/frame_clock.h"

// The clock a run steps its frames on, owned by the run; while it lives its
// frame clock is the process's.
// - Real time (the windowed run): the frame clock measures the monotonic
//   clock, the space bar speeds it up, and the sound device keeps the
//   music's time.
// - A fixed step of 1/fps seconds (captures, and a windowed run's way to its
//   start): the frame clock counts frames, so every delta is exactly one
//   step whatever the machine's speed; the music clock follows the same step
//   and the space bar does nothing.
class RunClock : private TimeSource {
 public:
  RunClock();
  explicit RunClock(int fps);
  RunClock(const RunClock&) = delete;
  RunClock& operator=(const RunClock&) = delete;

  // Before the frame: on a fixed step a step more, then the frame clock's
  // tick.
  void Tick();
  // After the frame: on a fixed step the music clock moves on by the step.
  void AdvanceMusic();

 private:
  int64_t Now() const override { return frames; }
  int64_t CountsPerSecond() const override { return fps; }

  static constexpr int kRealTime = 0;
  int fps;
  int64_t frames = 0;
  FrameClock clock;
};
