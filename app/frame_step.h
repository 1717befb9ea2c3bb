#pragma once
#include "app/run_clock.h"
#include "core/demo.h"

// One frame of a run, however it is timed: the clock's tick, the
// sequencer's frame, the present, and the music clock moved on.
void StepFrame(RunClock& clock, CDemo& demo);
// The same in two halves, for a run that adds to the picture (or reads it)
// before it is shown: the tick and the frame...
void DrawFrame(RunClock& clock, CDemo& demo);
// ...then the present and the music clock moved on.
void ShowFrame(RunClock& clock);
