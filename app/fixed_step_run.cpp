#include "app/fixed_step_run.h"

#include "app/display.h"
#include "app/start_skip.h"
#include "assets/music.h"
#include "core/frame_clock.h"

namespace {

// A soundtrack that did not open is no music: the capture stays silent
// rather than mux bytes that cannot be played.
bool Plays(const MusicStream* music) { return music && music->stream; }

}  // namespace

void FixedStepRun::UseFixedStep() { UseMusicClock(); }

FixedStepRun::FixedStepRun(int fps, const PlayOptions& play) : fps(fps), clock(fps) {
  run = std::make_unique<PresentationRun>(play);
}

FixedStepRun::~FixedStepRun() { run.reset(); }

void FixedStepRun::Step() {
  clock.Advance();
  FrameClock::Tick();
  bool musicBefore = Plays(Demo().music);
  Demo().RunFrame();
  DevicePresent();
  if (!musicBefore && Plays(Demo().music)) musicStart = static_cast<double>(frames) / fps;
  AdvanceMusicClock(clock.Step());
  ++frames;
}

void FixedStepRun::SkipTo(double start) {
  StartSkip skip(start);
  while (!endRequested && skip.BeforeFrame(Demo())) Step();
}
