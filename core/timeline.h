#pragma once
#include <cstdint>

#include "core/effect.h"

struct TimelineEntry {
  EffectClassId id;
  float start;     // timeline seconds
  float duration;  // seconds, passed to CreateEffect
};

extern const TimelineEntry Timeline[];
extern const int32_t TimelineRowCount;

// Timeline seconds at which the last of the table's effects expires: the
// end of the presentation, bar the outros of effects that have one.
float TimelineEnd();
