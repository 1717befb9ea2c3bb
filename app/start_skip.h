#pragma once
#include "core/demo.h"

// True from the first frame whose timeline clock has reached `time`: the
// frame a run started at `time` draws first, and the one a picture asked
// for at `time` shows.
bool ReachedTime(const CDemo& demo, double time);

// Brings a run to a later moment of its timeline exactly as a run from the
// beginning at the same fixed step has it there. Every frame from the first
// is stepped, every update and render made: the loading frames are drawn,
// the later ones only followed (the device discards their work, see
// gfx::Device::SetDiscard), and the music, held back throughout, is then
// sought to where it would stand.
//
// The caller steps its frames at a fixed step (clock, sequencer, present,
// music clock) and asks BeforeFrame before each.
class StartSkip {
 public:
  explicit StartSkip(double startTime);
  // A skip BeforeFrame has not ended stops here (the run ended before its
  // start): the device draws again and the music stays silent.
  ~StartSkip();
  StartSkip(const StartSkip&) = delete;
  StartSkip& operator=(const StartSkip&) = delete;

  // True while the next frame is still part of the skip; the first frame
  // at the start time gets false, as does every one after it.
  bool BeforeFrame(const CDemo& demo);

 private:
  void StopDiscarding();

  double start;
  bool discarding = false;
  bool done = false;
};
