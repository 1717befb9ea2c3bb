/*
 * Chooses how a capture is carried out and turns its outcome into the process's exit code.
 * RunCapture sets up the signal handling first, then joins finished segments, renders in several
 * processes, or renders here through a CaptureSession, whose Run follows only an Open that
 * returned 0. JobsFor decides between the last two, and CheckVideoRequest can refuse a video
 * before anything is drawn.
 */
#include "app/capture.h"

#include <cstdlib>

#include "app/capture_session.h"
#include "app/capture_signals.h"
#include "app/output_paths.h"
#include "app/segment_join.h"
#include "app/segment_plan.h"
#include "app/segment_runner.h"
#include "app/video_format_check.h"
#include "platform/os/child_process.h"
#include "platform/os/report.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

int RunInOneProcess(const CaptureOptions& options, const PlayOptions& play) {
  CaptureSession session(options, play);
  if (const int refused = session.Open()) return refused;
  return session.Run();
}

}  // namespace

int JobsFor(const CaptureOptions& options) {
  if (options.jobs > 0) return options.jobs;
  const bool videoAlone = !options.videoPath.empty() && options.framesFolder.empty() && options.timingsPath.empty();
  return videoAlone ? DefaultJobs() : 1;
}

int CheckVideoRequest(const CaptureOptions& options) {
  std::string error;
  if (!CheckVideoPath(options.videoPath, error)) {
    os::Report(error);
    return kExitFailed;
  }
  const VideoFormat format = CheckVideoFormat(options, error);
  if (format == VideoFormat::Usable) return 0;
  os::Report(error);
  // Only a refused format is the request's own fault and gives 2; another unusable outcome gives
  // 1.
  return format == VideoFormat::Refused ? kExitRefused : kExitFailed;
}

int RunCapture(const CaptureOptions& options, const PlayOptions& play) {
  CatchCaptureSignals();
  if (const char* runner = std::getenv(kSegmentVariable)) os::ChildProcess::EndWithParent(std::atoi(runner));
  int code = 0;
  if (options.join) {
    code = JoinSegmentFiles(options, play);
  } else if (const int jobs = JobsFor(options); jobs > 1) {
    code = RunSegmentedCapture(options, play, jobs);
  } else {
    code = RunInOneProcess(options, play);
  }
  // Said once everything it made is gone; work finished before the signal
  // could stop it stands.
  if (const int signal = CaughtSignal(); signal && code != 0) {
    ReportInterrupted(signal);
    // Replaces the code of the stopped run: SIGINT, number 2, gives 130.
    return SignalExitCode(signal);
  }
  return code;
}
