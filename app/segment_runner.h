#pragma once
#include <cstdlib>

#include "app/capture.h"
#include "app/play_options.h"

// A video capture split into segments (see segment_plan.h), each rendered
// by a child process of this program, `jobs` at a time with the cores
// shared out between them, then joined into the one file with the
// soundtrack under it (see segment_join.h). One process cannot keep the
// machine busy: the rasteriser waits for its slowest thread at every pass.
//
// Their progress is told as one capture's; a segment that fails stops the
// others and fails the capture with its message; SIGINT or SIGTERM ends
// them all. Either way nothing is left: no video, no part, no folder. The
// process's exit code: 0, 1, 2 for a request that cannot be met, or that
// of the signal.
int RunSegmentedCapture(const CaptureOptions& options, const PlayOptions& play, int jobs);

// Set in a segment's environment to the runner's process id: the segment
// tells its progress as lines at a terminal's pace, and ends with the
// runner, however that ends.
inline constexpr const char* kSegmentVariable = "KELVANE_SEGMENT";
// Whether this process renders a segment for a runner, which checked the
// video request before starting it.
inline bool RunsAsSegment() { return std::getenv(kSegmentVariable) != nullptr; }
