#pragma once
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/play_options.h"

// Segment videos, silent and in timeline order, joined without re-encoding
// (ffmpeg's concat demuxer, stream copy) into options.videoPath, with the
// soundtrack put under the whole once, where a single capture of the same
// run has it. `work` is a private folder for the joined pictures. False,
// said why, with nothing left under the name.
bool JoinSegments(const std::vector<std::string>& parts, const CaptureOptions& options, const PlayOptions& play,
                  const std::string& work);

// The same for segments made elsewhere (--join): the work folder is made
// beside the video and removed again. The process's exit code, 0 or 1.
int JoinSegmentFiles(const CaptureOptions& options, const PlayOptions& play);
