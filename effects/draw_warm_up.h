#pragma once

// The loading screen builds, ahead of the scenes, what the driver builds
// when a pass is first drawn with new states, layouts or textures (see
// gfx::Device::WarmUp), from the list in data/draw_combinations.txt: the
// combinations a whole run draws. A run test fails, naming the lines to
// add, when the list misses one.
//
// At most budgetMs of work per call (after one draw); a negative budget
// does the rest at once.
void WarmUpDrawing(double budgetMs);
// Once everything is in: from now on a combination not built ahead counts
// as missed.
void EndWarmUpDrawing();
