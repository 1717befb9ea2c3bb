#include "app/stepped_clock.h"

#include "core/frame_clock.h"

namespace {

// One count per frame at fps counts per second.
int64_t frameCounter = 0;
int64_t ReadFrameCounter() { return frameCounter; }

}  // namespace

SteppedClock::SteppedClock(int fps) : fps(fps) { FrameClock::SetCounterSource(&ReadFrameCounter, fps); }

SteppedClock::~SteppedClock() { FrameClock::SetCounterSource(nullptr, 0); }

void SteppedClock::Advance() { ++frameCounter; }
