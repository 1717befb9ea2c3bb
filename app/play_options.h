#pragma once
#include <optional>

#include "core/effect.h"

// What a run plays once loading is done: the presentation's timeline, or a
// single effect class alone for a while, to look at it; from its beginning
// or from a later moment.
struct PlayOptions {
  EffectClassId effect = EffectClassId::None;  // None: the whole presentation
  float seconds = 20.0f;                       // how long the effect alone plays
  // Timeline seconds the run starts at, as a run from the beginning shows
  // them; none: the beginning, loading screen and wipe included.
  std::optional<double> start;
};

// When what is played is over: the timeline's last expiry, or the time
// the effect alone plays.
double PlayEnd(const PlayOptions& play);
