#pragma once
#include <cstdint>

// What a frame clock reads: a count that only moves on, and how many counts
// make a second.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual int64_t Now() const = 0;
  virtual int64_t CountsPerSecond() const = 0;
};

// The monotonic clock, in nanoseconds.
const TimeSource& MonotonicTime();

// How a clock learns whether the speed-up key is held: the keyboard lives
// with the window, above this layer. None never speeds up.
using SpeedUpKeyQuery = bool (*)();

// Measures the time between frames. A run owns its clock and ticks it before
// each frame. The newest clock alive is the process's clock, the one the
// faces below reach: the loading screen restarts it after every asset so
// loading never shows up as motion, and the sequencer and the effects read
// its delta. Before any run one on the monotonic clock, never sped up,
// serves.
class FrameClock {
 public:
  explicit FrameClock(const TimeSource& source = MonotonicTime(), SpeedUpKeyQuery speedUp = nullptr);
  // The clock this one covered is the process's again, restarted: the time
  // counted meanwhile belongs to no frame of its own.
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // The last tick becomes now; frameDelta stays.
  void Restart();
  // frameDelta becomes the seconds since the last tick, never negative, and
  // the last tick now.
  void Measure();
  // `delta`, four times as long while the speed-up key is held.
  float Scaled(float delta) const;

  // The process's clock: Restart and Measure.
  static void Start();
  static void Tick();

 private:
  const TimeSource& source;
  SpeedUpKeyQuery speedUp;
  int64_t frequency;
  int64_t lastTick;
  FrameClock* covered;
};

extern float frameDelta;  // seconds between the last two ticks, never negative

// The frame's delta as the process's clock scales it: four times as long
// while the speed-up key is held.
float GetScaledDelta();
