#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/display_settings.h"
#include "app/play_options.h"

// How --capture encodes; --preset picks these for a kind of output.
struct VideoEncoding {
  int crf = 18;                    // x264's constant quality: lower is finer and bigger
  std::string speed = "veryfast";  // x264's preset: slower packs the same quality smaller
  bool keepMp3 = false;            // --keep-mp3: the soundtrack as it is instead of AAC
};

// A run without a dialog or window, at a fixed step of 1/fps seconds per
// frame, so every run gives the same pictures at the same frames.
struct CaptureOptions {
  DisplaySettings display;  // size and aspect; always windowed, no vsync
  int fps = 60;
  std::string videoPath;               // --capture: H.264 video with the soundtrack
  VideoEncoding encoding;
  std::string framesFolder;            // --frames: PNG pictures...
  std::vector<double> atTimes;         // ...at these timeline seconds
  std::vector<long> atFrames;          // ...and at these frame numbers (0 = first)
  // --timings: each frame is waited for and its time (drawing until the
  // GPU is done) written here, one line per frame.
  std::string timingsPath;
  // --overlay: the working overlay drawn into every picture written.
  bool overlay = false;
  // --end: the run stops before the first frame whose timeline clock has
  // reached it (see segment_plan.h); none: at the end of what is played.
  std::optional<double> end;
  bool noAudio = false;  // --no-audio: the video without the soundtrack
  // --jobs: the processes a video is rendered by (see segment_runner.h);
  // 0: not given, the default for what is asked.
  int jobs = 0;
  // The command line as given but for --jobs, for those processes.
  std::vector<std::string> forwarded;
  // --join: segment videos made elsewhere, joined into videoPath.
  bool join = false;
  std::vector<std::string> joinParts;
};

// The processes a run of these options is rendered by: what --jobs says,
// or by default all a video alone can use; a run that writes PNG frames
// or timings is one process.
int JobsFor(const CaptureOptions& options);

// Whether the video can be written where it is asked for and in the format
// of its name, before anything is rendered: 0, or the exit code with the
// reason reported (1, or 2 for a format ffmpeg does not have).
int CheckVideoRequest(const CaptureOptions& options);

// Runs what play asks for to its end (or, for frames only, to the last one
// asked for), in one process or several (JobsFor), or joins segments.
// Returns the process's exit code: 0 when everything was written;
// otherwise, with the reason on stderr, 2 for a request that cannot be met
// (a video format ffmpeg does not have or an odd size, a time an effect
// played alone never reached), 130 or 143 when SIGINT or SIGTERM stopped it
// (all its files removed) and 1 for the rest.
int RunCapture(const CaptureOptions& options, const PlayOptions& play);
