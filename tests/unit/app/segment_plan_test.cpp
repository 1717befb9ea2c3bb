#include "app/segment_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<Segment>& segments) {
  std::string text;
  for (const Segment& segment : segments) {
    for (const std::string& option : SegmentOptions(segment)) text += option + " ";
    text += "| ";
  }
  return text;
}

// The segments meet end to start, cover the run from its start (the
// first with the loading screen when none is given) to its end, and
// are never shorter than a second.
TEST(SegmentPlan, SegmentsTileTheRunFromItsStartToItsEnd) {
  struct Case {
    const char* what;
    PlayOptions play;
    std::optional<double> end;
    int count;
    std::string expected;
  };
  const Case cases[] = {
      {"an effect alone", {EffectClassId::Strip, 3.0f, {}}, {}, 3, "--end 1 | --start 1 --end 2 | --start 2 | "},
      {"a start as given, an end", {EffectClassId::None, 20.0f, 10.0001}, 12.5, 2,
       "--start 10.0001 --end 11.25 | --start 11.25 --end 12.5 | "},
      {"whole milliseconds", {EffectClassId::Strip, 4.0f, {}}, {}, 3,
       "--end 1.333 | --start 1.333 --end 2.667 | --start 2.667 | "},
      {"no shorter than a second", {EffectClassId::Strip, 2.5f, {}}, {}, 8, "--end 1.25 | --start 1.25 | "},
      {"one", {EffectClassId::Strip, 0.5f, {}}, {}, 4, "| "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(PlanSegments(c.play, c.end, c.count)), c.expected) << c.what;
  }
}

}  // namespace
