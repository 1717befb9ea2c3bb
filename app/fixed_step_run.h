#pragma once
#include "app/fixed_step.h"
#include "app/presentation_run.h"
#include "core/demo.h"

// The presentation without a window on a fixed step (see FixedStep).
//
// Order of use: a MusicClock (or UseFixedStep) before InitSound, then a
// headless display, then a FixedStepRun.
class FixedStepRun {
 public:
  // The music clock for the rest of the process, for tests and tools that
  // run on a fixed step throughout.
  static void UseFixedStep();

  explicit FixedStepRun(int fps, const PlayOptions& play = {}) : step(fps), run(play) {}

  // One frame: the clock's tick, the sequencer's frame, the present, and
  // the music clock moved on by one step.
  void Step() { step.Step(Demo()); }
  // Steps, drawing only the loading frames, up to the first frame at
  // timeline time `start` (or the end of the run): the next Step draws the
  // picture a run from the beginning draws there, with the same music.
  void SkipTo(double start) { step.SkipTo(start, Demo()); }

  CDemo& Demo() { return run.Demo(); }
  long Frames() const { return step.Frames(); }
  double MusicStart() const { return step.MusicStart(); }

 private:
  FixedStep step;  // its clock serves the whole run, shut-down included
  PresentationRun run;
};
