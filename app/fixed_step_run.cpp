#include "app/fixed_step_run.h"

#include "app/display.h"
#include "app/start_skip.h"
#include "assets/music.h"
#include "core/frame_clock.h"

void FixedStepRun::UseFixedStep() { UseMusicClock(); }

FixedStepRun::FixedStepRun(int fps, const PlayOptions& play) : fps(fps), clock(fps) {
  run = std::make_unique<PresentationRun>(play);
}

FixedStepRun::~FixedStepRun() { run.reset(); }

void FixedStepRun::Step() {
  clock.Advance();
  FrameClock::Tick();
  bool musicBefore = Demo().music != nullptr;
  Demo().RunFrame();
  DevicePresent();
  if (!musicBefore && Demo().music) musicStart = static_cast<double>(frames) / fps;
  AdvanceMusicClock(clock.Step());
  ++frames;
}

void FixedStepRun::SkipTo(double start) {
  StartSkip skip(start);
  while (!endRequested && skip.BeforeFrame(Demo())) Step();
}
