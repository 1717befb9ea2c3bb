/*
 * Plays a run without a window at a fixed step and writes its frames as a video, PNG pictures or
 * timings. Open has to return 0 before Run is called, since it creates the display and the writers
 * that Run uses. Run plays through RunFrames and then finishes the video or abandons it.
 * StepFrames queues a readback in travelling for each frame wanted, and WriteOldest takes them
 * from the front, so the writers get the frames in the order they were drawn.
 */
#include "app/capture_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/capture_signals.h"
#include "app/display.h"
#include "app/output_paths.h"
#include "app/run_frames.h"
#include "app/segment_runner.h"
#include "app/start_skip.h"
#include "core/effect_class.h"
#include "platform/os/report.h"

namespace {

// A whole run is about 155 s, loading included; an effect played alone
// follows loading and its wipe, about 4 s. A run still going ten minutes
// after that has lost its way and must not hang a capture.
constexpr double kPresentationLength = 155.0;
constexpr double kLoadingLength = 4.0;
constexpr double kOverrun = 600.0;

// An effect played for 20 s is planned at 24 s and the presentation at 155 s; with the overrun
// added, StepFrames gives up on them after 624 s and 755 s.
double PlannedLength(const PlayOptions& play) {
  return play.effect == EffectClassId::None ? kPresentationLength : kLoadingLength + play.seconds;
}

}  // namespace

CaptureSession::CaptureSession(const CaptureOptions& options, const PlayOptions& play)
    : options(options), play(play), frames(options) {}

CaptureSession::~CaptureSession() {
  video.reset();
  overlay.reset();  // its GL objects go while the device is there
  DisplayTeardown();
  // A run that wrote no frame leaves no folder it made.
  RemoveEmptyFolders(madeFolders);
}

int CaptureSession::Open() {
  std::string error;
  if (!options.videoPath.empty() && !RunsAsSegment()) {
    if (const int refused = CheckVideoRequest(options)) return refused;
  }
  if (!options.framesFolder.empty() && !PrepareFramesFolder(options.framesFolder, error, madeFolders)) {
    os::Report(error);
    return 1;
  }
  InitSound();
  // It reported why.
  if (!DisplayStartUpHeadless(options.display)) return 1;
  // The size is taken from the device and not from the options, and the video and the readback
  // buffers both follow it.
  width = GetDevice()->BackBufferWidth();
  height = GetDevice()->BackBufferHeight();
  if (options.overlay) overlay = std::make_unique<Overlay>(*GetDevice(), GetDevice()->GetRenderTarget(0));
  if (!options.videoPath.empty()) {
    video = std::make_unique<VideoWriter>(options.videoPath, width, height, options.fps, options.encoding);
    if (!video->Start()) return 1;
  }
  // Made even when no timings are wanted, so StepFrames and StepTimed can ask it without testing
  // for its presence.
  timings.emplace(options.timingsPath);
  return options.timingsPath.empty() || timings->Wanted() ? 0 : 1;
}

int CaptureSession::Run() {
  int exitCode = RunFrames();
  if (video && exitCode == 0) {
    // The soundtrack is placed relative to the video's first frame. With firstFrame 600 at 60 fps
    // the video starts at 10 s, so music that began at 4 s is passed on as -6.
    const double videoStart = static_cast<double>(firstFrame) / options.fps;
    const bool withMusic = musicStart >= 0 && !options.noAudio;
    if (!video->Finish(withMusic, musicStart - videoStart, framesRun - firstFrame)) exitCode = 1;
  }
  // Not an else of the test above, because a failed Finish sets exitCode there and has to end here
  // too.
  if (video && exitCode != 0) video->Abandon();
  return exitCode;
}

int CaptureSession::RunFrames() {
  FixedStepRun run(options.fps, play);
  if (play.start) run.SkipTo(*play.start);
  // Read after the skip, so the frames passed over on the way to the start are not counted as part
  // of the video.
  firstFrame = run.Frames();
  const long expected =
      options.end ? FirstFrameAt(*options.end, options.fps) : static_cast<long>(PlannedLength(play) * options.fps);
  Progress progress(firstFrame, expected, RunsAsSegment());
  bool ok = StepFrames(run, progress);
  // Readbacks still travelling are dropped here; the code is not 0, so Run abandons the video.
  if (const int signal = CaughtSignal()) return SignalExitCode(signal);
  while (ok && !travelling.empty()) ok = WriteOldest();
  musicStart = run.MusicStart();
  framesRun = run.Frames();
  // Frames() is a count, so the last frame drawn has the number one below it.
  if (ok && frames.Wanted() && !frames.AllWritten(run.Frames() - 1)) return SayWhatWasNotReached(run.Demo());
  if (ok) progress.Done(run.Frames());
  return ok ? 0 : 1;
}

int CaptureSession::SayWhatWasNotReached(const CDemo& demo) const {
  const std::string missed = frames.FirstMissed();
  if (play.effect != EffectClassId::None && demo.time < play.seconds) {
    char name[257] = "";
    if (CEffectClass* type = FindEffectClass(play.effect)) type->GetName(name);
    char when[64];
    std::snprintf(when, sizeof when, "%.3f s, before its '--for %g'", demo.time, play.seconds);
    os::Report("'" + missed + "' was not reached: effect " + std::to_string(static_cast<int>(play.effect)) + " (" +
               name + ") ended itself at " + when);
    return 2;
  }
  os::Report("'" + missed + "' lies past the end of the presentation (" + std::to_string(framesRun) +
             " frames, timeline " + std::to_string(demo.time) + " s)");
  return 1;
}

bool CaptureSession::StepFrames(FixedStepRun& run, Progress& progress) {
  const CDemo& demo = run.Demo();
  const double longest = PlannedLength(play) + kOverrun;
  const long lastFrame = static_cast<long>(longest * options.fps);
  // A video, or timings without pictures, take every frame; otherwise the
  // run ends with the last picture asked for.
  const bool toTheEnd = video || (!frames.Wanted() && timings->Wanted());
  while (!endRequested && !CaughtSignal()) {
    // Tested before the step, so the first frame at the end time is left to the segment that
    // starts there.
    if (options.end && ReachedTime(demo, *options.end)) return true;
    const long frame = run.Frames();
    if (frame > lastFrame) {
      os::Report("the presentation did not end after " + std::to_string(static_cast<int>(longest)) + " s");
      return false;
    }
    // demo is the live state and the step moves its clock on, so the time and the match are taken
    // beforehand.
    const float timeBefore = demo.time;
    const bool picture = frames.Wanted() && frames.Matches(frame, demo);
    StepTimed(run, frame);
    const OverlayOnPicture withOverlay(overlay.get(), demo, {timeBefore, frame});
    const bool read = !(video || picture) || Request({frame, timeBefore, picture});
    // Gives back read instead of true, so a last picture that failed still fails the run.
    if (!toTheEnd && frames.AllWritten(frame)) return read;
    progress.Frame(frame + 1);
    if (!read) return false;
  }
  return true;
}

void CaptureSession::StepTimed(FixedStepRun& run, long frame) {
  if (!timings->Wanted()) {
    run.Step();
    return;
  }
  const CDemo& demo = run.Demo();
  const float timeBefore = demo.time;
  const char* phase = TimingWriter::Phase(demo);
  timings->Start();
  run.Step();
  DeviceFinish();
  timings->Frame(frame, timeBefore, phase, demo);
  timings->WaitForNextSlot(options.fps);
}

bool CaptureSession::Request(const Readback& read) {
  bool requested = GetDevice()->RequestBackBufferRead();
  // A refused request is tried once more after the oldest read has landed and freed its slot; with
  // none travelling there is nothing to wait for.
  if (!requested && !travelling.empty()) {
    if (!WriteOldest()) return false;
    requested = GetDevice()->RequestBackBufferRead();
  }
  if (!requested) {
    os::Report("cannot read the picture back");
    return false;
  }
  travelling.push_back(read);
  // Without a video nothing keeps the GPU busy behind the read: the picture
  // is written at once, so a run stopped later keeps it.
  return video ? true : WriteOldest();
}

bool CaptureSession::WriteOldest() {
  Readback done = travelling.front();
  travelling.pop_front();
  // With a video each buffer moves on to the writer, so the next one is fetched from it. Without
  // one, pixels goes out and comes back below.
  std::vector<uint8_t> buffer = video ? video->TakeBuffer() : std::move(pixels);
  buffer.resize(size_t{width} * height * 4);
  if (!GetDevice()->CollectBackBufferRead(buffer.data())) {
    os::Report("cannot read the picture back");
    return false;
  }
  if (done.picture && !frames.Write(done.frame, done.time, buffer, width, height)) return false;
  if (!video) {
    pixels = std::move(buffer);
    return true;
  }
  return video->Write(std::move(buffer));
}
