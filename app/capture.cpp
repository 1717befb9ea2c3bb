#include "app/capture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "app/frame_writer.h"
#include "app/output_paths.h"
#include "app/pipe_writer.h"
#include "app/yuv420_conversion.h"
#include "assets/music.h"
#include "assets/raw_resource.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "platform/os/child_process.h"
#include "platform/os/report.h"

namespace {

// A whole run is about 155 s, loading included; an effect played alone
// follows loading and its wipe, about 4 s. A run still going ten minutes
// after that has lost its way and must not hang a capture.
constexpr double kPresentationLength = 155.0;
constexpr double kLoadingLength = 4.0;
constexpr double kOverrun = 600.0;

double PlannedLength(const PlayOptions& play) {
  return play.effect == EffectClassId::None ? kPresentationLength : kLoadingLength + play.seconds;
}

// ffmpeg reads a name starting with "-" as an option and one with a colon as
// a protocol (pipe:, tee:, ...); its file protocol makes any name a file.
std::string AsFile(const std::string& path) { return "file:" + path; }

// One updating line on a terminal, a line every few seconds otherwise.
class Progress {
 public:
  // Frames are counted from 0; those before `first` were skipped, not drawn.
  Progress(long first, long expectedFrames)
      : first(first), expected(expectedFrames), terminal(isatty(STDERR_FILENO)) {}

  void Frame(long done) {
    auto now = Clock::now();
    double sinceLast = std::chrono::duration<double>(now - lastReport).count();
    if (sinceLast < (terminal ? 0.25 : 5.0)) return;
    lastReport = now;
    double elapsed = std::chrono::duration<double>(now - start).count();
    double rate = elapsed > 0 ? (done - first) / elapsed : 0;
    double percent = 100.0 * done / expected;
    double left = rate > 0 ? (expected - done) / rate : 0;
    std::fprintf(stderr, "%sframe %ld (%.0f%%), %.1f frames/s, about %.0f s left%s", terminal ? "\r" : "", done,
                 std::fmin(percent, 100.0), rate, std::fmax(left, 0.0), terminal ? "   " : "\n");
  }

  void Done(long frames) {
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(stderr, "%s%ld frames in %.1f s (%.1f frames/s)", terminal ? "\r" : "", frames - first, elapsed,
                 elapsed > 0 ? (frames - first) / elapsed : 0.0);
    // The program's own peak: the encoder, a child, counts for itself.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, ", peak memory %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  }

 private:
  using Clock = std::chrono::steady_clock;
  long first;
  long expected;
  bool terminal;
  Clock::time_point start = Clock::now();
  Clock::time_point lastReport = start;
};

// Frames go to ffmpeg raw through a pipe, written by a thread of their own;
// both run at the lowest priority, in the gaps the rasteriser leaves.
// That thread also converts them to yuv420p planes, what the encoder encodes
// (so it converts nothing), while the next frames draw: 1.5 bytes a pixel
// through the pipe instead of 4. Odd sizes, which have no whole chroma
// samples, go as RGBA. The soundtrack is muxed afterwards, because only the
// run tells at which frame the music starts.
class VideoWriter {
 public:
  VideoWriter(std::string path, uint32_t width, uint32_t height, int fps)
      : path(std::move(path)), videoOnly(this->path + ".video.part"), width(width), height(height), fps(fps),
        convert(ConvertsToYuv420(width, height)) {}
  ~VideoWriter() {
    pipe.reset();
    encoder.reset();
    std::remove(videoOnly.c_str());
    std::remove(music.c_str());
  }

  bool Start() {
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string error;
    encoder = os::ChildProcess::Start({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                       "rawvideo", "-pix_fmt", convert ? "yuv420p" : "rgba", "-s", size, "-r",
                                       std::to_string(fps), "-i", "pipe:0", "-c:v", "libx264", "-preset", "veryfast",
                                       "-crf", "18", "-pix_fmt", "yuv420p", "-f", "mp4", AsFile(videoOnly)},
                                      error, os::ChildProcess::Priority::Background);
    if (!encoder) os::Report(error + " (the capture needs the ffmpeg program: apt-get install ffmpeg)");
    PipeWriter::Prepare prepare;
    if (convert) {
      prepare = [this](const std::vector<uint8_t>& rgba) {
        converted.resize(Yuv420Size(width, height));
        ConvertToYuv420(rgba.data(), width, height, converted.data());
        return std::span<const uint8_t>(converted);
      };
    }
    if (encoder) pipe = std::make_unique<PipeWriter>(*encoder, std::move(prepare));
    return encoder != nullptr;
  }

  // A buffer to read the next frame into.
  std::vector<uint8_t> TakeBuffer() { return pipe->TakeBuffer(); }

  bool Write(std::vector<uint8_t> frame) {
    if (pipe->Push(std::move(frame))) return true;
    return Failed();
  }

  // Says why the encoder stopped taking frames; false.
  bool Failed() {
    // The folder was checked before the first frame, so what is left is
    // mostly the disk filling up on the way.
    if (DiskFull(videoOnly)) {
      os::Report("the disk holding " + path + " is full");
    } else {
      os::Report("ffmpeg stopped taking frames (see its message above)");
    }
    return false;
  }

  // Stops the encoder and leaves nothing under the name, after a run that
  // failed half-way.
  void Abandon() {
    pipe.reset();
    encoder.reset();
    std::remove(path.c_str());
  }

  // Ends the video of `frames` frames and muxes the soundtrack, which
  // starts musicOffset seconds after the video's first frame (before it
  // when negative: the video began part-way); without music the video
  // stays silent. The video keeps every one of its frames: music that ends
  // early leaves the rest silent, music that goes on is cut where the
  // pictures end.
  bool Finish(bool withMusic, double musicOffset, long frames) {
    const bool written = pipe->Drain();
    pipe.reset();
    if (!written) {
      Failed();
      encoder.reset();
      return false;
    }
    int code = encoder->Finish();
    encoder.reset();
    if (code != 0) {
      os::Report("ffmpeg could not encode the video (exit code " + std::to_string(code) + ")");
      return false;
    }
    std::vector<std::string> mux = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                    "-i",     AsFile(videoOnly)};
    uint32_t musicSize = 0;
    const void* musicBytes =
        withMusic ? LoadRawResource(IdNumber(ResourceId::Soundtrack), "MUSIC", &musicSize) : nullptr;
    if (musicBytes) {
      if (!WriteMusic(musicBytes, musicSize)) return false;
      char offset[32];
      std::snprintf(offset, sizeof offset, "%.6f", std::fabs(musicOffset));
      char length[32];
      std::snprintf(length, sizeof length, "%.6f", static_cast<double>(frames) / fps);
      // A later start shifts the music; an earlier one cuts its beginning.
      mux.insert(mux.end(), {musicOffset >= 0 ? "-itsoffset" : "-ss", offset, "-f", "mp3", "-i", AsFile(music),
                             "-map", "0:v", "-map", "1:a", "-t", length});
    }
    mux.insert(mux.end(), {"-c", "copy", "-movflags", "+faststart", AsFile(path)});
    std::string error;
    auto muxer = os::ChildProcess::Start(mux, error);
    if (!muxer) {
      os::Report(error);
      return false;
    }
    code = muxer->Finish();
    if (code != 0) {
      os::Report("ffmpeg could not write " + path + " (exit code " + std::to_string(code) + ")");
      std::remove(path.c_str());  // a half-written video must not pass for a finished one
    }
    return code == 0;
  }

 private:
  // The embedded soundtrack as a file ffmpeg can read.
  bool WriteMusic(const void* bytes, uint32_t size) {
    music = path + ".music.part";
    FILE* file = std::fopen(music.c_str(), "wb");
    bool written = file && std::fwrite(bytes, 1, size, file) == size;
    if (file && std::fclose(file) != 0) written = false;
    if (!written) os::Report("cannot write " + music + ": " + std::strerror(errno));
    return written;
  }

  std::string path;
  std::string videoOnly;
  std::string music;
  uint32_t width, height;
  int fps;
  bool convert;
  std::vector<uint8_t> converted;  // the writer thread's
  std::unique_ptr<os::ChildProcess> encoder;
  std::unique_ptr<PipeWriter> pipe;  // after the encoder: it writes into it
};

// What each frame took, drawing until the GPU is done, one line per frame:
// the frame number, the phase (loading, wipe or run), the timeline time,
// the milliseconds of wall time and of CPU time on all threads (which other
// work on the machine disturbs less), and the active effect classes, for
// tools/frametimes.
class TimingWriter {
 public:
  explicit TimingWriter(const std::string& path) : file(path.empty() ? nullptr : std::fopen(path.c_str(), "w")) {
    if (!path.empty() && !file) os::Report("cannot write " + path + ": " + std::strerror(errno));
    if (file) std::fprintf(file, "frame\tphase\ttime\tms\tcpu_ms\teffects\n");
  }
  ~TimingWriter() {
    if (file) std::fclose(file);
  }
  bool Wanted() const { return file != nullptr; }

  void Start() {
    started = Clock::now();
    startedCpu = CpuMs();
  }

  // Call after the frame was stepped and waited for.
  // The phase the frame began in.
  static const char* Phase(const CDemo& demo) {
    if (!demo.loading) return "run";
    return demo.loading->ending ? "wipe" : "loading";
  }

  void Frame(long frame, float timeBefore, const char* phase, const CDemo& demo) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    const double cpuMs = CpuMs() - startedCpu;
    std::string names;
    char name[257];
    for (const CEffect* effect : demo.active) {
      CEffectClass* type = FindEffectClass(effect->id);
      if (!names.empty()) names += '+';
      names += type ? type->GetName(name) : "?";
    }
    std::fprintf(file, "%ld\t%s\t%.4f\t%.3f\t%.3f\t%s\n", frame, phase, timeBefore, ms, cpuMs, names.c_str());
  }

  // The next frame starts when a display's refresh would start it: what a
  // frame leaves of its slot goes to the threads reading assets ahead, as
  // it does on screen, and a frame that waits for them counts only when it
  // would on screen too.
  void WaitForNextSlot(int fps) const { std::this_thread::sleep_until(started + std::chrono::microseconds(1000000 / fps)); }

 private:
  static double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  }

  using Clock = std::chrono::steady_clock;
  std::FILE* file;
  Clock::time_point started;
  double startedCpu = 0;
};

}  // namespace

int RunCapture(const CaptureOptions& options, const PlayOptions& play) {
  // Where the run writes is checked before anything is drawn.
  std::string error;
  if ((!options.videoPath.empty() && !CheckVideoPath(options.videoPath, error)) ||
      (!options.framesFolder.empty() && !PrepareFramesFolder(options.framesFolder, error))) {
    os::Report(error);
    return 1;
  }
  FixedStepRun::UseFixedStep();
  InitSound();
  if (!DisplayStartUpHeadless(options.display)) {
    os::Report("cannot create an OpenGL context without a display (EGL with Mesa is needed)");
    DisplayTeardown();
    return 1;
  }
  const uint32_t width = GetDevice()->BackBufferWidth();
  const uint32_t height = GetDevice()->BackBufferHeight();

  std::unique_ptr<VideoWriter> video;
  if (!options.videoPath.empty()) {
    video = std::make_unique<VideoWriter>(options.videoPath, width, height, options.fps);
    if (!video->Start()) {
      DisplayTeardown();
      return 1;
    }
  }
  FrameWriter frames(options);
  TimingWriter timings(options.timingsPath);
  if (!options.timingsPath.empty() && !timings.Wanted()) {
    DisplayTeardown();
    return 1;
  }

  bool ok = true;
  int exitCode = 0;  // 2 for a request the run shows to be impossible
  double musicStart = -1;
  long firstFrame = 0;
  long framesRun = 0;
  {
    FixedStepRun run(options.fps, play);
    CDemo& demo = run.Demo();
    if (play.start) run.SkipTo(*play.start);
    firstFrame = run.Frames();
    if (frames.Wanted() && frames.FirstFrame() < firstFrame) {
      os::Report("'--at-frame " + std::to_string(frames.FirstFrame()) + "' lies before '--start', at frame " +
                 std::to_string(firstFrame));
      exitCode = 2;
    }
    ok = exitCode == 0;
    Progress progress(firstFrame, static_cast<long>(PlannedLength(play) * options.fps));
    // Readbacks travel while later frames draw; each is written when it
    // arrives, oldest first.
    struct Readback {
      long frame;
      float time;
      bool picture;
    };
    std::deque<Readback> travelling;
    std::vector<uint8_t> pixels;
    auto writeOldest = [&] {
      Readback done = travelling.front();
      travelling.pop_front();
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
    };
    // Starts a read of the frame just drawn; with every slot in flight the
    // oldest has to land first.
    auto request = [&](const Readback& read) {
      bool requested = GetDevice()->RequestBackBufferRead();
      if (!requested && !travelling.empty()) {
        if (!writeOldest()) return false;
        requested = GetDevice()->RequestBackBufferRead();
      }
      if (!requested) {
        os::Report("cannot read the picture back");
        return false;
      }
      travelling.push_back(read);
      return true;
    };

    const double longest = PlannedLength(play) + kOverrun;
    const long lastFrame = static_cast<long>(longest * options.fps);
    while (ok && !endRequested) {
      const long frame = run.Frames();
      if (frame > lastFrame) {
        os::Report("the presentation did not end after " + std::to_string(static_cast<int>(longest)) + " s");
        ok = false;
        break;
      }
      const float timeBefore = demo.time;
      const bool picture = frames.Wanted() && frames.Matches(frame, demo);
      const char* phase = TimingWriter::Phase(demo);
      if (timings.Wanted()) timings.Start();
      run.Step();
      if (timings.Wanted()) {
        DeviceFinish();
        timings.Frame(frame, timeBefore, phase, demo);
        timings.WaitForNextSlot(options.fps);
      }
      if (video || picture) ok = request({frame, timeBefore, picture});
      if (!video && (frames.Wanted() || !timings.Wanted()) && frames.AllWritten(frame)) break;
      progress.Frame(frame + 1);
    }
    while (ok && !travelling.empty()) ok = writeOldest();
    if (ok && frames.Wanted() && !frames.AllWritten(run.Frames() - 1)) {
      os::Report("some frames asked for lie past the end of the presentation (" + std::to_string(run.Frames()) +
                 " frames, timeline " + std::to_string(demo.time) + " s)");
      ok = false;
    }
    if (ok) progress.Done(run.Frames());
    musicStart = run.MusicStart();
    framesRun = run.Frames();
  }
  if (video && ok) {
    const double videoStart = static_cast<double>(firstFrame) / options.fps;
    ok = video->Finish(musicStart >= 0, musicStart - videoStart, framesRun - firstFrame);
  }
  if (video && !ok) video->Abandon();
  video.reset();
  DisplayTeardown();
  return ok ? 0 : exitCode ? exitCode : 1;
}
