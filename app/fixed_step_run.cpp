#include "app/fixed_step_run.h"

#include "app/display.h"
#include "assets/music.h"
#include "core/frame_clock.h"

namespace {

// The frame clock counts frames: one count per frame at fps counts per
// second gives every frame a delta of exactly 1/fps.
int64_t frameCounter = 0;
int64_t ReadFrameCounter() { return frameCounter; }

}  // namespace

void FixedStepRun::UseFixedStep() { UseMusicClock(); }

FixedStepRun::FixedStepRun(int fps, const PlayOptions& play) : fps(fps) {
  FrameClock::SetCounterSource(&ReadFrameCounter, fps);
  run = std::make_unique<PresentationRun>(play);
}

FixedStepRun::~FixedStepRun() {
  run.reset();
  FrameClock::SetCounterSource(nullptr, 0);
}

void FixedStepRun::Step() {
  ++frameCounter;
  FrameClock::Tick();
  bool musicBefore = Demo().music != nullptr;
  Demo().RunFrame();
  DevicePresent();
  if (!musicBefore && Demo().music) musicStart = static_cast<double>(frames) / fps;
  AdvanceMusicClock(1.0 / fps);
  ++frames;
}
