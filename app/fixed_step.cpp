#include "app/fixed_step.h"

#include "app/frame_step.h"
#include "assets/music.h"

namespace {

// A soundtrack that did not open is no music: the capture stays silent
// rather than mux bytes that cannot be played.
bool Plays(const MusicStream* music) { return music && music->stream; }

}  // namespace

FixedStep::FixedStep(int fps) : fps(fps), clock(fps) {}

void FixedStep::Step(CDemo& demo) {
  const bool musicBefore = Plays(demo.music);
  StepFrame(clock, demo);
  if (!musicBefore && Plays(demo.music)) musicStart = static_cast<double>(frames) / fps;
  ++frames;
}

void FixedStep::BeginSkip(double start) { skip.emplace(start); }

bool FixedStep::SkipFrame(CDemo& demo) {
  if (skip->BeforeFrame(demo)) {
    Step(demo);
    return true;
  }
  skip.reset();
  return false;
}

void FixedStep::SkipTo(double start, CDemo& demo) {
  BeginSkip(start);
  while (!endRequested && SkipFrame(demo)) {
  }
  // A run that ended on the way: the device draws again and the music
  // stays silent.
  skip.reset();
}
