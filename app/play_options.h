#pragma once
#include "core/effect.h"

// What a run plays once loading is done: the presentation's timeline, or a
// single effect class alone for a while, to look at it.
struct PlayOptions {
  EffectClassId effect = EffectClassId::None;  // EffectClassId::None: the whole presentation
  float seconds = 20.0f;        // how long the effect alone plays
};
