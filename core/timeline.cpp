/*
 * Holds the table of which effect starts when and for how long, and derives from it when the last
 * row runs out.
 */
#include "core/timeline.h"

#include <algorithm>

// The presentation, scene by scene. Rows sharing a start time start in
// consecutive frames, in this order.
const TimelineEntry Timeline[] = {
    {EffectClassId::Background, 0.0f, 127.0f},
    {EffectClassId::QarnLogo, 1.0f, 6.0f},
    {EffectClassId::QarnLogo, 8.0f, 6.0f},
    {EffectClassId::QarnLogo, 15.0f, 4.0f},
    {EffectClassId::UKLogo, 20.0f, 5.0f},
    {EffectClassId::MainLogo, 25.0f, 5.0f},
    {EffectClassId::Logo08, 30.0f, 1.0f},
    {EffectClassId::Strip, 31.0f, 80.0f},
    {EffectClassId::Logo3D, 31.0f, 85.0f},
    {EffectClassId::InfoText, 37.0f, 15.0f},
    {EffectClassId::Wireframe, 49.0f, 2.0f},
    {EffectClassId::InfoText, 52.0f, 15.0f},
    {EffectClassId::RGBSplit, 57.0f, 3.0f},
    {EffectClassId::Wireframe, 62.0f, 2.0f},
    {EffectClassId::InfoText, 67.0f, 15.0f},
    {EffectClassId::RGBSplit, 69.0f, 3.0f},
    {EffectClassId::InfoText, 82.0f, 15.0f},
    {EffectClassId::Wireframe, 88.0f, 3.0f},
    {EffectClassId::RGBSplit, 88.0f, 3.0f},
    {EffectClassId::InfoText, 97.0f, 15.0f},
    {EffectClassId::Wireframe, 102.0f, 2.0f},
    {EffectClassId::RGBSplit, 112.0f, 4.0f},
    {EffectClassId::ZoomText, 116.0f, 35.0f},
};

// Spelled out because the header declares the array without a size, so other files cannot count
// its rows. A new row needs this number and the one in the assertion below raised together.
const int32_t TimelineRowCount = 23;

static_assert(sizeof(Timeline) / sizeof(Timeline[0]) == 23);

float TimelineEnd() {
  float end = 0.0f;
  // The row that starts last need not end last: Background runs to 127, past the RGBSplit row
  // ending at 116. ZoomText, 116 + 35, sets the result, 151.
  for (int32_t i = 0; i < TimelineRowCount; ++i) end = std::max(end, Timeline[i].start + Timeline[i].duration);
  return end;
}
