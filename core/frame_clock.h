#pragma once
#include <cstdint>

// Measures the time between frames. One process-wide instance; the main loop
// starts it before the first frame and ticks it before each, and the loading
// screen restarts it after every asset so loading never shows up as motion.
class FrameClock {
 public:
  FrameClock();
  static void Start();
  static void Tick();

  // Tests replace the counter to drive ticks by hand; null restores the
  // monotonic clock.
  using CounterSource = int64_t (*)();
  static void SetCounterSource(CounterSource source, int64_t countsPerSecond);

 private:
  int64_t frequency;
  int64_t lastTick;
};

extern float frameDelta;  // seconds between the last two ticks, never negative

// The frame's delta, four times as long while the speed-up key is held.
float GetScaledDelta();

// How the clock learns whether the speed-up key is held: the keyboard lives
// with the window, above this layer. None (the default) never speeds up.
using SpeedUpKeyQuery = bool (*)();
void SetSpeedUpKeyQuery(SpeedUpKeyQuery query);
