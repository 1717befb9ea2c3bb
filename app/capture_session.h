#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/fixed_step_run.h"
#include "app/frame_writer.h"
#include "app/overlay.h"
#include "app/progress.h"
#include "app/timing_writer.h"
#include "app/video_writer.h"
#include "assets/music.h"

// One headless run writing what it was asked for. However it is left, the
// writers close and the display is torn down on the way out.
class CaptureSession {
 public:
  CaptureSession(const CaptureOptions& options, const PlayOptions& play);
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // Everything before the first frame: where the run writes and the
  // video's format are checked, then the sound (on the music clock), the
  // display and the writers start. 0 when ready; otherwise the process's
  // exit code, the reason reported: 1, or 2 for a request that cannot be
  // met.
  int Open();
  // Plays what was asked for, writes every frame wanted and finishes the
  // video; a video that failed half-way leaves nothing under its name.
  // The process's exit code: 0, 1, or 2 for a request the run shows to be
  // impossible.
  int Run();

 private:
  // A frame's readback on its way from the GPU.
  struct Readback {
    long frame;
    float time;
    bool picture;
  };

  // The run itself, from the way to its start to the last readback
  // written: 0, 1 or 2 as Run.
  int RunFrames();
  // Says which frame asked for the run never reached: 2 when an effect
  // played alone ended itself before its seconds, 1 otherwise.
  int SayWhatWasNotReached(const CDemo& demo) const;
  // The frames that count, each read back when it is written; false on a
  // failure, reported.
  bool StepFrames(FixedStepRun& run, Progress& progress);
  // One frame; waited for and timed when timings are asked for.
  void StepTimed(FixedStepRun& run, long frame);
  // Starts a read of the frame just drawn; with every slot in flight the
  // oldest has to land first. Pictures without a video are written at once.
  bool Request(const Readback& read);
  // Readbacks travel while later frames draw; each is written when it
  // arrives, oldest first.
  bool WriteOldest();

  const CaptureOptions& options;
  const PlayOptions& play;
  MusicClock musicClock;  // the run's sound, on its fixed step
  uint32_t width = 0;
  uint32_t height = 0;
  std::unique_ptr<VideoWriter> video;
  FrameWriter frames;
  std::vector<std::string> madeFolders;  // by the run, for --frames
  std::optional<TimingWriter> timings;
  std::unique_ptr<Overlay> overlay;  // --overlay
  std::deque<Readback> travelling;
  std::vector<uint8_t> pixels;  // the buffer a run without video reads into
  long firstFrame = 0;
  long framesRun = 0;
  double musicStart = -1;
};
