#pragma once
#include <memory>
#include <vector>

namespace gfx {
class Effect;
}

// The loading screen builds, before its first frame, what the driver builds
// when a pass is first drawn with new states, layouts or textures (see
// gfx::Device::WarmUp), from the list in data/draw_combinations.txt: the
// combinations a whole run draws. A run test fails, naming the lines to
// add, when the list misses one.
//
// Every effect file the preload will load is compiled for it here. The
// driver's build of a combination takes tens of milliseconds; all of them
// fall before the loading bar shows, not on its frames. The effects given
// back keep their programs linked and built: the preload's own compile of
// each file finds its program and has nothing left to build.
std::vector<std::shared_ptr<gfx::Effect>> WarmUpEveryEffect();
// Once everything is in: from now on a combination not built ahead counts
// as missed.
void EndWarmUpDrawing();
