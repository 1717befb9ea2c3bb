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

// When the last of the timeline's effects expires (its start plus its
// duration, the latest of all rows); outros may run a little past it.
float TimelineEnd();
