// A capture in segments: each segment draws exactly its frames of the run,
// the segments rendered by several processes (or hosts) join into the video
// one process makes, and a capture stopped by a signal leaves nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/run_frames.h"
#include "platform/os/child_process.h"
#include "support/app/program_run.h"

namespace fs = std::filesystem;
using program_run::Outcome;
using program_run::RunKelvane;
using program_run::TempFolder;

namespace {

fs::path Program() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane"; }

// The strip alone for two seconds at twenty frames a second: it moves, so
// a frame missing or drawn twice does not pass for its neighbour. --jobs 2
// splits it at one second.
constexpr int kFps = 20;
constexpr double kSplit = 1.0;
const std::string kRun = "--effect 6 --for 2 --fps 20 ";
constexpr int kWidth = 320, kHeight = 180;
const std::string kSize = "--size 320x180 ";
constexpr double kEncoderNoise = 45.0;  // dB: below it, a frame is not the same picture

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string Read(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// ffmpeg's line for each decoded frame of one stream ("v" or "a"): its
// timestamps and duration, then its checksum.
std::vector<std::string> FrameLines(const std::string& video, const char* stream) {
  std::vector<std::string> frames;
  const std::string lines =
      Read("ffmpeg -v error -i " + Quoted(video) + " -map 0:" + stream + " -f framemd5 - | grep -v '^#'");
  for (size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    frames.push_back(lines.substr(start, end - start));
  }
  return frames;
}

// The same without the checksums: when each frame is shown, and for how long.
std::vector<std::string> FrameTimes(const std::string& video, const char* stream) {
  std::vector<std::string> times = FrameLines(video, stream);
  for (std::string& line : times) line.erase(line.rfind(','));
  return times;
}

using Picture = std::string;  // rgb24, kWidth x kHeight

std::vector<Picture> Decode(const std::string& video) {
  const std::string bytes = Read("ffmpeg -v error -i " + Quoted(video) + " -f rawvideo -pix_fmt rgb24 -");
  const size_t size = size_t{kWidth} * kHeight * 3;
  std::vector<Picture> pictures;
  for (size_t at = 0; at + size <= bytes.size(); at += size) pictures.push_back(bytes.substr(at, size));
  return pictures;
}

double Psnr(const Picture& a, const Picture& b) {
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    squares += d * d;
  }
  if (squares == 0) return INFINITY;
  return 10.0 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(a.size())));
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long Packets(const std::string& video) {
  return std::atol(Read("ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets "
                        "-of csv=p=0 " + Quoted(video))
                       .c_str());
}

// A capture of the strip run, its settings and `options`, into the folder.
std::string Capture(const TempFolder& folder, const std::string& name, const std::string& options) {
  const std::string video = folder.Path() + "/" + name;
  const Outcome outcome = RunKelvane("", kRun + kSize + options + " --capture " + Quoted(video));
  EXPECT_EQ(outcome.exitCode, 0) << name << "\n" << outcome.errors;
  return video;
}

// A segment [A, B) draws the frames of the run from the first at A to
// the last before the first at B, the very pictures the whole run draws.
TEST(Segment, DrawsExactlyItsFramesOfTheWholeRun) {
  TempFolder folder("segment");
  const long first = FirstFrameAt(0.5, kFps);
  const long end = FirstFrameAt(kSplit, kFps);
  const std::string frames = std::to_string(first) + "," + std::to_string(end - 1);
  const std::string whole = folder.Path() + "/whole";
  const Outcome full = RunKelvane("", kRun + kSize + "--frames " + Quoted(whole) + " --at-frame " + frames);
  ASSERT_EQ(full.exitCode, 0) << full.errors;
  const std::string part = folder.Path() + "/part";
  const std::string video = folder.Path() + "/part.mp4";
  const Outcome segment = RunKelvane("", kRun + kSize + "--start 0.5 --end 1 --capture " + Quoted(video) +
                                             " --frames " + Quoted(part) + " --at-frame " + frames);
  ASSERT_EQ(segment.exitCode, 0) << segment.errors;
  EXPECT_EQ(Packets(video), end - first);
  for (const auto& entry : fs::directory_iterator(whole)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(FileBytes(entry.path()), FileBytes(fs::path(part) / entry.path().filename()));
  }
  const Outcome past = RunKelvane("", kRun + kSize + "--end 1 --frames " + Quoted(part) + " --at-frame " +
                                          std::to_string(end));
  EXPECT_EQ(past.exitCode, 2) << "the first frame at the end is not the segment's\n" << past.errors;
}

// Two processes each render a segment; joined, they are the video one
// process makes: as many frames, each the same picture within the
// encoder's noise (a segment starts a group of pictures of its own, and
// the end of a stream is coded differently) and nearer to its own frame
// than to either neighbour; the soundtrack the same, packet for packet.
TEST(Jobs, SegmentsJoinIntoTheVideoOfASingleCapture) {
  TempFolder folder("jobs");
  const std::string single = Capture(folder, "single.mp4", "--jobs 1");
  const std::string joined = Capture(folder, "joined.mp4", "--jobs 2");
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"joined.mp4", "single.mp4"})) << "no part is left";
  EXPECT_EQ(FrameTimes(joined, "v"), FrameTimes(single, "v")) << "frames missing, drawn twice or out of time";
  EXPECT_EQ(FrameLines(joined, "a"), FrameLines(single, "a")) << "the soundtrack, where a single capture has it";

  const std::vector<Picture> expected = Decode(single);
  const std::vector<Picture> got = Decode(joined);
  ASSERT_EQ(got.size(), expected.size());
  ASSERT_GT(got.size(), static_cast<size_t>(FirstFrameAt(kSplit, kFps)));
  for (size_t i = 0; i < got.size(); ++i) {
    const double own = Psnr(got[i], expected[i]);
    EXPECT_GT(own, kEncoderNoise) << "frame " << i;
    if (i > 0) {
      EXPECT_GE(own, Psnr(got[i], expected[i - 1])) << "frame " << i << " is its predecessor";
    }
    if (i + 1 < got.size()) {
      EXPECT_GE(own, Psnr(got[i], expected[i + 1])) << "frame " << i << " is its successor";
    }
  }
}

// The same segments on the hosts given to GNU parallel, here the local
// login alone, joined by the program: the video --jobs makes.
TEST(Jobs, TheHostsScriptMakesTheVideoOfJobs) {
  TempFolder folder("hosts");
  const std::string byJobs = Capture(folder, "jobs.mp4", "--jobs 2");
  ASSERT_FALSE(HasFailure());
  const std::string byHosts = folder.Path() + "/hosts.mp4";
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run by ctest, which says where the source is";
  const std::string script = std::string(source) + "/scripts/capture_hosts.sh";
  const std::string command = Quoted(script) + " -S : -n 2 -p " + Quoted(Program().string()) + " " +
                              Quoted(byHosts) + " " + kRun + kSize;
  const int status = std::system((command + " > " + Quoted(folder.Path() + "/log") + " 2>&1").c_str());
  const std::string log = FileBytes(folder.Path() + "/log");
  ASSERT_EQ(status, 0) << log;
  fs::remove(folder.Path() + "/log");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"hosts.mp4", "jobs.mp4"})) << "no part is left";
  EXPECT_EQ(FrameLines(byHosts, "v"), FrameLines(byJobs, "v"));
  EXPECT_EQ(FrameLines(byHosts, "a"), FrameLines(byJobs, "a"));
}

// A segment that fails fails the capture with its message and stops the
// others; nothing is left. Here the encoder refuses the second segment.
TEST(Jobs, AFailingSegmentFailsTheCaptureAndLeavesNothing) {
  TempFolder bin("fakebin");
  TempFolder folder("failing");
  const std::string fake = bin.Path() + "/ffmpeg";
  std::ofstream(fake) << "#!/bin/sh\ncase \"$*\" in *segment001*) echo 'the encoder broke down' >&2; exit 1;; esac\n"
                         "exec \"$REAL_FFMPEG\" \"$@\"\n";
  fs::permissions(fake, fs::perms::owner_all);
  const std::string real = Read("command -v ffmpeg | tr -d '\\n'");
  const Outcome outcome =
      RunKelvane("REAL_FFMPEG=" + Quoted(real) + " PATH=" + Quoted(bin.Path()) + ":\"$PATH\"",
                 kRun + "--size 64x36 --jobs 2 --capture " + Quoted(folder.Path() + "/never.mp4"));
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("the encoder broke down"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find("kelvane: segment 2 of 2 (--start 1) failed"), std::string::npos) << outcome.errors;
  EXPECT_TRUE(fs::is_empty(folder.Path())) << "no video, part or folder";
}

// Every process below `root`: children, their encoders, ...
std::set<int> Descendants(int root) {
  std::set<int> found{root};
  for (bool more = true; more;) {
    more = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string stat = FileBytes(entry.path() / "stat");
      int parent = 0;
      if (std::sscanf(stat.c_str() + stat.rfind(')') + 1, " %*c %d", &parent) != 1) continue;
      if (found.count(parent) && found.insert(std::stoi(name)).second) more = true;
    }
  }
  return found;
}

bool PartBeingWritten(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    if (entry.path().string().ends_with(".video.part")) return true;
  }
  return false;
}

// Ctrl-C or SIGTERM once frames are being encoded: the capture says so in
// one line and exits as the signal asks, its children gone and nothing
// left, neither video, part nor folder.
TEST(Interrupted, ACaptureStoppedByASignalLeavesNothingAndNoProcess) {
  struct Case {
    const char* what;
    const char* jobs;
    int signal;
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      {"one process, Ctrl-C", "1", SIGINT, 130, "kelvane: interrupted by SIGINT"},
      {"segments, Ctrl-C", "3", SIGINT, 130, "kelvane: interrupted by SIGINT"},
      {"segments, SIGTERM", "3", SIGTERM, 143, "kelvane: interrupted by SIGTERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("interrupted");
    os::ChildProcess::Setup setup;
    setup.readErrors = true;
    std::string error;
    auto capture = os::ChildProcess::Start({Program().string(), "--capture", folder.Path() + "/stopped.mp4",
                                            "--size", "64x36", "--fps", "10", "--jobs", c.jobs},
                                           error, setup);
    ASSERT_NE(capture, nullptr) << error;
    std::string said;
    // A cap that only a broken run reaches: frames come within seconds.
    for (int waited = 0; !PartBeingWritten(folder.Path()) && waited < 120000; waited += 20) {
      ASSERT_TRUE(capture->ReadErrors(said)) << "ended before it encoded a frame:\n" << said;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(PartBeingWritten(folder.Path())) << said;
    const std::set<int> processes = Descendants(capture->Pid());
    capture->Signal(c.signal);
    while (capture->ReadErrors(said)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(capture->Finish(), c.exitCode) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find("interrupted"), said.rfind("interrupted")) << "one line:\n" << said;
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "no video, part or folder";
    for (int process : processes) EXPECT_FALSE(fs::exists("/proc/" + std::to_string(process))) << process;
  }
}

// A runner killed outright cannot clean up, but its segments notice and
// end as on SIGTERM, their encoders with them and their parts removed:
// none renders on to the end of its segment for nobody. They were killed
// as the first frames were encoded, long before any segment was done.
TEST(Interrupted, SegmentsEndWithAKilledRunner) {
  TempFolder folder("killed");
  std::string error;
  auto capture = os::ChildProcess::Start(
      {Program().string(), "--capture", folder.Path() + "/killed.mp4", "--size", "64x36", "--fps", "10", "--jobs", "3"},
      error);
  ASSERT_NE(capture, nullptr) << error;
  for (int waited = 0; !PartBeingWritten(folder.Path()) && waited < 120000; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(PartBeingWritten(folder.Path()));
  std::set<int> processes = Descendants(capture->Pid());
  processes.erase(capture->Pid());
  capture->Signal(SIGKILL);
  EXPECT_EQ(capture->Finish(), -1);
  auto alive = [&] {
    for (int process : processes) {
      if (fs::exists("/proc/" + std::to_string(process))) return true;
    }
    return false;
  };
  // Orphans are reaped by the system; a cap only a process that lives on
  // reaches.
  for (int waited = 0; alive() && waited < 120000; waited += 20) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(alive()) << "a segment or its encoder outlived the runner";
  EXPECT_FALSE(PartBeingWritten(folder.Path()));
  for (const std::string& file : folder.Files()) {
    EXPECT_FALSE(file.ends_with(".mp4")) << file << ": a segment rendered to its end";
  }
}

}  // namespace
