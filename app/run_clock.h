#pragma once
#include <cstdint>

#include "core/frame_clock.h"

// The clock a run steps its frames on, owned by the run; while it lives its
// frame clock is the process's.
// - Real time (the windowed run): the frame clock measures the monotonic
//   clock, the space bar speeds it up, and the sound device keeps the
//   music's time. It can be paused, and stepped a frame at a time while
//   paused.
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

  // Real time only. Paused, the frame clock and the music stand still;
  // unpaused, the time spent paused belongs to no frame.
  void SetPaused(bool paused);
  bool Paused() const { return paused; }
  // The next Tick measures exactly 1/fps seconds, as a fixed step of that
  // rate measures every frame, whatever the time since the last one.
  void MeasureOneStep(int stepsPerSecond) { oneStep = stepsPerSecond; }

 private:
  int64_t Now() const override { return frames; }
  int64_t CountsPerSecond() const override { return fps; }

  static constexpr int kRealTime = 0;
  int fps;
  int64_t frames = 0;
  bool paused = false;
  int oneStep = 0;  // a rate while a step is asked for
  FrameClock clock;
};
