#include "app/run_clock.h"

#include "app/keyboard.h"
#include "assets/music.h"

RunClock::RunClock() : fps(kRealTime), clock(MonotonicTime(), IsSpeedUpKeyHeld) {}

RunClock::RunClock(int fps) : fps(fps), clock(*this) {}

void RunClock::Tick() {
  if (fps != kRealTime) ++frames;
  clock.Measure();
  if (oneStep) {
    // The value a fixed-step clock of that rate measures: one count of it.
    frameDelta = static_cast<float>(1.0 / oneStep);
    oneStep = 0;
  }
}

void RunClock::AdvanceMusic() {
  if (fps != kRealTime) AdvanceMusicClock(1.0 / fps);
}

void RunClock::SetPaused(bool pause) {
  if (pause == paused) return;
  paused = pause;
  audio::PauseOutput(pause);
  if (!pause) clock.Restart();
}
