#include "core/frame_clock.h"

#include <time.h>

namespace {

int64_t MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

FrameClock::CounterSource counter = MonotonicNanoseconds;
SpeedUpKeyQuery speedUpHeld = nullptr;

}  // namespace

float frameDelta = 0.0f;

static FrameClock frameClock;

FrameClock::FrameClock() : frequency(1000000000), lastTick(counter()) {}

void FrameClock::Start() { frameClock.lastTick = counter(); }

void FrameClock::Tick() {
  int64_t now = counter();
  float delta = static_cast<float>(static_cast<double>(now - frameClock.lastTick) /
                                   static_cast<double>(frameClock.frequency));
  // Some clocks step back across cores or after a suspend.
  if (delta < 0.0f) delta = 0.0f;
  frameClock.lastTick = now;
  frameDelta = delta;
}

void FrameClock::SetCounterSource(CounterSource source, int64_t countsPerSecond) {
  counter = source ? source : MonotonicNanoseconds;
  frameClock.frequency = source ? countsPerSecond : 1000000000;
  frameClock.lastTick = counter();
}

void SetSpeedUpKeyQuery(SpeedUpKeyQuery query) { speedUpHeld = query; }

float GetScaledDelta() {
  if (speedUpHeld && speedUpHeld()) return static_cast<float>(static_cast<double>(frameDelta) * 4.0);
  return frameDelta;
}
