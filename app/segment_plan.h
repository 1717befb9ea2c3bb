#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/play_options.h"

// How a capture is split into segments that separate processes render: a
// segment is a run from --start to --end. A segment [A, B) draws the frames
// from the first whose timeline clock has reached A up to, not including,
// the first whose clock has reached B (FirstFrameAt of each), so segments
// that meet at B tile the run with no frame missing or drawn twice.
struct Segment {
  std::optional<double> start;  // none: from the beginning, loading included
  std::optional<double> end;    // none: to the end of the run
};

// The run of `play` up to `end` (none: its end) in `count` segments of
// equal timeline length, at least a second each; their bounds are whole
// milliseconds, so the options that carry them say them exactly.
std::vector<Segment> PlanSegments(const PlayOptions& play, std::optional<double> end, int count);
// A segment as the options of a run of it: "--start 10.25 --end 20.5".
std::vector<std::string> SegmentOptions(const Segment& segment);
// The segments of `jobs` processes, a line of options each (--list-segments).
void PrintSegments(std::FILE* out, const PlayOptions& play, std::optional<double> end, int jobs);

// The processes a capture runs at once unless told otherwise: what
// measured fastest on a machine of this many cores.
int DefaultJobs();
// A few more segments than jobs, so that a job on a light stretch takes
// another while one on a heavy scene is still at it.
int SegmentCount(int jobs);
// The rasteriser threads of each of `jobs` processes: the cores shared out.
int ThreadsPerJob(int jobs);
