#include "core/frame_clock.h"

#include <time.h>

namespace {

class Monotonic : public TimeSource {
 public:
  int64_t Now() const override {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }
  int64_t CountsPerSecond() const override { return 1000000000; }
};

FrameClock* current = nullptr;

}  // namespace

const TimeSource& MonotonicTime() {
  static const Monotonic monotonic;
  return monotonic;
}

float frameDelta = 0.0f;

// Serves whenever no run has a clock of its own.
static FrameClock processClock;

FrameClock::FrameClock(const TimeSource& source, SpeedUpKeyQuery speedUp)
    : source(source), speedUp(speedUp), frequency(source.CountsPerSecond()), lastTick(source.Now()),
      covered(current) {
  current = this;
}

FrameClock::~FrameClock() {
  // Mostly the newest goes first; a clock a whole test suite holds may
  // outlive one made after it, which then leaves the chain from within.
  FrameClock** link = &current;
  while (*link != this) link = &(*link)->covered;
  *link = covered;
  if (link == &current && current) current->Restart();
}

void FrameClock::Restart() { lastTick = source.Now(); }

void FrameClock::Measure() {
  int64_t now = source.Now();
  float delta = static_cast<float>(static_cast<double>(now - lastTick) / static_cast<double>(frequency));
  // Some clocks step back across cores or after a suspend.
  if (delta < 0.0f) delta = 0.0f;
  lastTick = now;
  frameDelta = delta;
}

float FrameClock::Scaled(float delta) const {
  if (speedUp && speedUp()) return static_cast<float>(static_cast<double>(delta) * 4.0);
  return delta;
}

void FrameClock::Start() { current->Restart(); }

void FrameClock::Tick() { current->Measure(); }

float GetScaledDelta() { return current->Scaled(frameDelta); }
