#pragma once
#include <memory>

#include "app/presentation_run.h"
#include "app/stepped_clock.h"
#include "core/demo.h"

// The presentation without a window, stepped at exactly 1/fps seconds per
// frame whatever the machine's speed, the music following the same clock:
// every run gives the same pictures at the same frames.
//
// Order of use: FixedStepRun::UseFixedStep() before InitSound, then a
// headless display, then a FixedStepRun.
class FixedStepRun {
 public:
  static void UseFixedStep();

  explicit FixedStepRun(int fps, const PlayOptions& play = {});
  ~FixedStepRun();
  FixedStepRun(const FixedStepRun&) = delete;
  FixedStepRun& operator=(const FixedStepRun&) = delete;

  // One frame: the clock's tick, the sequencer's frame, the present, and
  // the music clock moved on by one step.
  void Step();
  // Steps, drawing only the loading frames, up to the first frame at
  // timeline time `start` (or the end of the run): the next Step draws the
  // picture a run from the beginning draws there, with the same music.
  void SkipTo(double start);

  CDemo& Demo() { return run->Demo(); }
  // Frames stepped so far; the next Step draws frame number Frames().
  long Frames() const { return frames; }
  // When the music started, in seconds from frame 0; negative before, and
  // for good when the soundtrack could not be opened.
  double MusicStart() const { return musicStart; }

 private:
  int fps;
  SteppedClock clock;
  long frames = 0;
  double musicStart = -1;
  std::unique_ptr<PresentationRun> run;
};
