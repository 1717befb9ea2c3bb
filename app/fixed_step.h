#pragma once
#include <optional>

#include "app/run_clock.h"
#include "app/start_skip.h"
#include "core/demo.h"

// Frames stepped at exactly 1/fps seconds each whatever the machine's speed,
// the music following the same clock: every run gives the same pictures at
// the same frames. Its clock is the frame clock while it lives.
class FixedStep {
 public:
  explicit FixedStep(int fps);

  // One frame (see StepFrame).
  void Step(CDemo& demo);

  // A way to timeline time `start` (or the end of the run), stepped a frame
  // at a time: each SkipFrame steps one frame of it, drawing only the
  // loading frames, until the first frame at the start, where it steps
  // nothing and returns false; the next Step draws the picture a run from
  // the beginning draws there, with the same music.
  void BeginSkip(double start);
  bool SkipFrame(CDemo& demo);
  // BeginSkip and SkipFrame up to the start, or until the run ends first.
  void SkipTo(double start, CDemo& demo);

  // Frames stepped so far; the next Step draws frame number Frames().
  long Frames() const { return frames; }
  // When the music started, in seconds from frame 0; negative before, and
  // for good when the soundtrack could not be opened.
  double MusicStart() const { return musicStart; }

 private:
  int fps;
  RunClock clock;
  long frames = 0;
  double musicStart = -1;
  std::optional<StartSkip> skip;
};
