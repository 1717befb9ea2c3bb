#pragma once
#include "app/run_clock.h"
#include "core/demo.h"

// One frame of a run, however it is timed: the clock's tick, the
// sequencer's frame, the present, and the music clock moved on.
void StepFrame(RunClock& clock, CDemo& demo);
