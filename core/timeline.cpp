#include "core/timeline.h"

#include <algorithm>

// The presentation, scene by scene. Rows sharing a start time start in
// consecutive frames, in this order.
const TimelineEntry Timeline[] = {
    {1, 0.0f, 127.0f},    // CBackground
    {2, 1.0f, 6.0f},      // CQarnLogo
    {2, 8.0f, 6.0f},      // CQarnLogo
    {2, 15.0f, 4.0f},     // CQarnLogo
    {3, 20.0f, 5.0f},     // CUKLogo
    {4, 25.0f, 5.0f},     // CMainLogo
    {5, 30.0f, 1.0f},     // C08Logo
    {6, 31.0f, 80.0f},    // CStrip
    {7, 31.0f, 85.0f},    // C3DLogo
    {15, 37.0f, 15.0f},   // CInfoText
    {14, 49.0f, 2.0f},    // CWireframe
    {15, 52.0f, 15.0f},   // CInfoText
    {13, 57.0f, 3.0f},    // CRGBSplit
    {14, 62.0f, 2.0f},    // CWireframe
    {15, 67.0f, 15.0f},   // CInfoText
    {13, 69.0f, 3.0f},    // CRGBSplit
    {15, 82.0f, 15.0f},   // CInfoText
    {14, 88.0f, 3.0f},    // CWireframe
    {13, 88.0f, 3.0f},    // CRGBSplit
    {15, 97.0f, 15.0f},   // CInfoText
    {14, 102.0f, 2.0f},   // CWireframe
    {13, 112.0f, 4.0f},   // CRGBSplit
    {12, 116.0f, 35.0f},  // CZoomText
};

const int32_t TimelineRowCount = 23;

static_assert(sizeof(Timeline) / sizeof(Timeline[0]) == 23);

float TimelineEnd() {
  float end = 0.0f;
  for (int32_t i = 0; i < TimelineRowCount; ++i) end = std::max(end, Timeline[i].start + Timeline[i].duration);
  return end;
}
