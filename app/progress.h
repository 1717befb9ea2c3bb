#pragma once
#include <chrono>

// A capture's progress on stderr: one updating line on a terminal, a line
// every few seconds otherwise.
class Progress {
 public:
  // Frames are counted from 0; those before `first` were skipped, not drawn.
  // A segment of a capture run by the program itself (see segment_runner.h)
  // tells its parent a line at a terminal's pace, which the parent sums.
  Progress(long first, long expectedFrames, bool toParent = false);

  // `done` frames are stepped.
  void Frame(long done);
  // The run is over after `frames` frames: how long it took, and the peak
  // memory.
  void Done(long frames);

 private:
  using Clock = std::chrono::steady_clock;
  long first;
  long expected;
  bool terminal;
  double interval;
  Clock::time_point start = Clock::now();
  Clock::time_point lastReport = start;
};
