/*
 * Cuts the span to be played into consecutive segments and turns each into the options of a run of
 * its own. Each inner bound is both one segment's end and the next one's start, so no gap or
 * overlap arises in the plan.
 */
#include "app/segment_plan.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <thread>

namespace {

constexpr double kShortestSegment = 1.0;
constexpr double kBoundStep = 1000.0;  // bounds in whole milliseconds

// hardware_concurrency may return 0 when the number is unknown.
int Cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

// The shortest text that reads back as the same number: a start the user
// gave reaches the segment as it was given.
std::string Seconds(double seconds) {
  char text[32];
  const auto [end, failed] = std::to_chars(text, text + sizeof text, seconds);
  return std::string(text, end);
}

}  // namespace

std::vector<Segment> PlanSegments(const PlayOptions& play, std::optional<double> end, int count) {
  const double from = play.start.value_or(0.0);
  const double to = end.value_or(PlayEnd(play));
  // The cast drops the fraction, so 3.7 s allows three segments; a span under a second still gets
  // one.
  const int most = std::max(1, static_cast<int>((to - from) / kShortestSegment));
  count = std::clamp(count, 1, most);
  std::vector<Segment> segments;
  std::optional<double> bound = play.start;
  for (int i = 1; i < count; ++i) {
    // Worked out from the whole span each time, so rounding does not add up: 0 to 10 in three
    // parts gives 3.333 and 6.667.
    const double next = std::round((from + (to - from) * i / count) * kBoundStep) / kBoundStep;
    segments.push_back({bound, next});
    bound = next;
  }
  // The caller's own end is passed on unrounded, and stays unset if none was given.
  segments.push_back({bound, end});
  return segments;
}

std::vector<std::string> SegmentOptions(const Segment& segment) {
  std::vector<std::string> options;
  if (segment.start) options.insert(options.end(), {"--start", Seconds(*segment.start)});
  if (segment.end) options.insert(options.end(), {"--end", Seconds(*segment.end)});
  return options;
}

void PrintSegments(std::FILE* out, const PlayOptions& play, std::optional<double> end, int jobs) {
  for (const Segment& segment : PlanSegments(play, end, SegmentCount(jobs))) {
    std::string line;
    for (const std::string& option : SegmentOptions(segment)) line += (line.empty() ? "" : " ") + option;
    std::fprintf(out, "%s\n", line.c_str());
  }
}

int DefaultJobs() { return std::max(1, Cores() / 2); }

int SegmentCount(int jobs) { return jobs * 2; }

// `jobs` must not be 0. With 8 cores, 3 jobs get 2 threads each.
int ThreadsPerJob(int jobs) { return std::max(1, Cores() / jobs); }
