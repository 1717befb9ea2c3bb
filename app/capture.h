#pragma once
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
};

// Runs what play asks for to its end (or, for frames only, to the last one
// asked for). Returns the process's exit code: 0 when everything was
// written; otherwise, with the reason on stderr, 2 for a request that
// cannot be met (a video format ffmpeg does not have or an odd size, a
// time an effect played alone never reached) and 1 for the rest.
int RunCapture(const CaptureOptions& options, const PlayOptions& play);
