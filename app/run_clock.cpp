#include "app/run_clock.h"

#include "app/keyboard.h"
#include "assets/music.h"

RunClock::RunClock() : fps(kRealTime), clock(MonotonicTime(), IsSpeedUpKeyHeld) {}

RunClock::RunClock(int fps) : fps(fps), clock(*this) {}

void RunClock::Tick() {
  if (fps != kRealTime) ++frames;
  clock.Measure();
}

void RunClock::AdvanceMusic() {
  if (fps != kRealTime) AdvanceMusicClock(1.0 / fps);
}
