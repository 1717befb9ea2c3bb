#pragma once
#include "app/play_options.h"

// Where a fixed-step run's frames fall, known before it starts: the loading
// screen's frames, then the timeline clock, which sums float steps of
// 1/fps seconds.

// True once the timeline clock has got to `time`: the clock sums float
// steps, so a time asked for in decimal may be missed by a rounding error.
bool ClockReached(float clock, double time);

// The number of the first frame whose timeline clock has reached `time`
// (the frame a run started at `time` draws first).
long FirstFrameAt(double time, int fps);

// The number of the last frame a run of `play` may draw. An effect played
// alone ends in the frame its clock reaches its seconds. The presentation
// ends when its last effect has expired: the last row may start a frame
// late and the frame in which the run ends is still drawn, so two frames
// past the clock's end are allowed.
long LastFrame(const PlayOptions& play, int fps);
