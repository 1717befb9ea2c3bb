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
