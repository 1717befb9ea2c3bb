#include "app/run_frames.h"

#include "effects/loading.h"

namespace {

// Never as large as a step at the highest frame rate.
constexpr double kTimeTolerance = 1e-4;
constexpr long kFramesPastEnd = 2;

// As the frame clock measures a step of one frame.
float Step(int fps) { return static_cast<float>(1.0 / fps); }

// The first frame whose timeline clock, before the frame, is one `reached`
// takes. The clock takes its first step in the frame the loading screen
// retires itself, so the timeline's first frame finds it a step on.
template <typename Reached>
long FirstFrameWhen(int fps, Reached reached) {
  const float step = Step(fps);
  long frame = LoadingFrames(step);
  for (float clock = step; !reached(clock); clock += step) ++frame;
  return frame;
}

}  // namespace

bool ClockReached(float clock, double time) { return clock + kTimeTolerance >= time; }

long FirstFrameAt(double time, int fps) {
  return FirstFrameWhen(fps, [time](float clock) { return ClockReached(clock, time); });
}

long LastFrame(const PlayOptions& play, int fps) {
  if (play.effect == EffectClassId::None) return FirstFrameAt(PlayEnd(play), fps) + kFramesPastEnd;
  // The sequencer ends an effect played alone in the frame its clock
  // reaches the seconds, which is still drawn.
  const float end = play.seconds;
  return FirstFrameWhen(fps, [end](float clock) { return clock >= end; });
}
