/*
 * Renders a video capture as several child processes of this program and joins what they wrote.
 * Segment indices wait in a queue; as long as fewer than the allowed number of children run, the
 * next one is started. The loop then listens to the children's error streams, which carry both
 * their progress and their messages, and adds their frame counts into one progress display. The
 * first failure or signal ends the loop and stops the children still running. Only when every
 * segment has succeeded are the parts joined, in timeline order.
 */
#include "app/segment_runner.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/capture_signals.h"
#include "app/progress.h"
#include "app/run_frames.h"
#include "app/segment_join.h"
#include "app/segment_plan.h"
#include "app/work_folder.h"
#include "platform/os/child_process.h"
#include "platform/os/report.h"

namespace {

// How long the runner waits for a word from a segment before it looks at
// the signals and the progress again.
constexpr int kListenMilliseconds = 250;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

// One running child. It leaves the list when its error stream has closed and its exit code was 0.
struct Job {
  size_t segment;
  std::unique_ptr<os::ChildProcess> child;
  // Subtracted from the absolute frame numbers the child reports, to get its own count.
  long first;          // the number of its first frame
  long drawn = 0;      // its frames drawn so far
  std::string unread;  // the start of a line still being written
};

// An index means the same segment in segments, parts and waiting. The options, the play and the
// work folder are held by reference, so they must outlive the runner.
class SegmentRunner {
 public:
  SegmentRunner(const CaptureOptions& options, const PlayOptions& play, int jobs, const WorkFolder& work)
      : options(options), play(play), jobs(jobs), work(work),
        segments(PlanSegments(play, options.end, SegmentCount(jobs))) {
    for (size_t i = 0; i < segments.size(); ++i) {
      char name[32];
      // Index 0 gives segment000.mp4. The buffer fits even a 20-digit index: 7 + 20 + 4 characters
      // and the terminator are 32.
      std::snprintf(name, sizeof name, "segment%03zu.mp4", i);
      parts.push_back(work.File(name));
      waiting.push_back(i);
    }
  }

  // Every segment rendered: 0; otherwise the exit code, with all stopped.
  int Render() {
    const int fps = options.fps;
    const long first = play.start ? FirstFrameAt(*play.start, fps) : 0;
    const long last = options.end ? FirstFrameAt(*options.end, fps) : LastFrame(play, fps);
    Progress progress(first, last);
    int failure = 0;
    while (!failure && (!waiting.empty() || !running.empty())) {
      while (static_cast<int>(running.size()) < jobs && !waiting.empty() && !failure) failure = StartNext();
      if (!failure) failure = Listen();
      // Looked at after each Listen, so a signal waits at most about one poll timeout; a segment's
      // own failure keeps its exit code.
      if (!failure && CaughtSignal()) failure = SignalExitCode(CaughtSignal());
      // With first 100, 60 frames in finished segments and 15 and 5 in running ones, this shows
      // frame 180.
      progress.Frame(first + finishedFrames + DrawnByRunning());
    }
    if (failure) {
      StopAll();
      return failure;
    }
    progress.Done(first + finishedFrames);
    return 0;
  }

  // In segment order, whatever order the children ended in, so they can be joined as they stand.
  const std::vector<std::string>& Parts() const { return parts; }

 private:
  // Counts from one for the reader: index 1 of 6 reads "segment 2 of 6 (--start 10.25 --end
  // 20.5)". A segment without bounds gets no brackets.
  std::string Describe(size_t segment) const {
    std::string text = "segment " + std::to_string(segment + 1) + " of " + std::to_string(segments.size());
    const std::vector<std::string> bounds = SegmentOptions(segments[segment]);
    for (size_t i = 0; i < bounds.size(); ++i) text += (i == 0 ? " (" : " ") + bounds[i];
    return text + (bounds.empty() ? "" : ")");
  }

  // Takes the front index off the queue and starts its child; 0, or kExitFailed when the child
  // cannot be started.
  int StartNext() {
    const size_t segment = waiting.front();
    waiting.pop_front();
    std::vector<std::string> arguments = {"kelvane"};
    arguments.insert(arguments.end(), options.forwarded.begin(), options.forwarded.end());
    // A child renders its one part in a single process and without sound, since the soundtrack
    // goes under the joined video.
    arguments.insert(arguments.end(), {"--jobs", "1", "--no-audio", "--capture", parts[segment]});
    const std::vector<std::string> bounds = SegmentOptions(segments[segment]);
    arguments.insert(arguments.end(), bounds.begin(), bounds.end());
    os::ChildProcess::Setup setup;
    // This very program, even if its file has been replaced since.
    setup.program = "/proc/self/exe";
    setup.environment = {"LP_NUM_THREADS=" + std::to_string(ThreadsPerJob(jobs)),
                         std::string(kSegmentVariable) + "=" + std::to_string(getpid())};
    // Listen depends on this: progress and messages arrive through the child's error stream.
    setup.readErrors = true;
    std::string error;
    auto child = os::ChildProcess::Start(arguments, error, setup);
    if (!child) {
      os::Report(error);
      return kExitFailed;
    }
    const std::optional<double> start = segments[segment].start;
    // A segment with no start begins at frame 0, the loading included.
    running.push_back({segment, std::move(child), start ? FirstFrameAt(*start, options.fps) : 0});
    return 0;
  }

  // Reads what the segments say; one that has ended is finished. 0, or
  // the exit code of a segment that failed.
  int Listen() {
    std::vector<pollfd> listening;
    for (const Job& job : running) listening.push_back({job.child->ErrorsHandle(), POLLIN, 0});
    // The result is not needed: after a timeout or an interrupting signal the loop below still
    // visits every job, and Render then checks for signals.
    poll(listening.data(), listening.size(), kListenMilliseconds);
    for (auto job = running.begin(); job != running.end();) {
      const bool open = job->child->ReadErrors(job->unread);
      // Before the end is handled, so that the last progress lines are in drawn when it is added
      // to finishedFrames.
      TakeLines(*job);
      if (open) {
        ++job;
        continue;
      }
      const int code = job->child->Finish();
      if (code != 0) {
        os::Report(Describe(job->segment) + " failed (exit code " + std::to_string(code) + ")");
        // Only a refusal keeps its code; anything else, 130 for example, becomes 1.
        return code == kExitRefused ? kExitRefused : kExitFailed;
      }
      // Moved over before the job is erased, or the progress would fall back by its frames.
      finishedFrames += job->drawn;
      job = running.erase(job);
    }
    return 0;
  }

  // A segment's progress lines are summed into ours; whatever else it
  // says is passed on, once for all the segments that say it.
  void TakeLines(Job& job) {
    // Handles whole lines only; a tail without its newline stays in unread until the next read
    // completes it.
    for (size_t end; (end = job.unread.find('\n')) != std::string::npos; job.unread.erase(0, end + 1)) {
      const std::string line = job.unread.substr(0, end);
      long number = 0;
      if (std::sscanf(line.c_str(), "frame %ld (", &number) == 1) {
        // This form gives the frame's number in the whole run: 350 in a segment that begins at 300
        // means 50 drawn.
        job.drawn = number - job.first;
      } else if (std::sscanf(line.c_str(), "%ld frames in", &number) == 1) {
        // This form is already a count, so nothing is subtracted.
        job.drawn = number;
      } else if (said.insert(line).second) {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
    }
  }

  long DrawnByRunning() const {
    long drawn = 0;
    for (const Job& job : running) drawn += job.drawn;
    return drawn;
  }

  // Each ends the way a Ctrl-C ends a capture: its files removed.
  void StopAll() {
    // All are told first and waited for afterwards, so they shut down side by side rather than one
    // after another.
    for (Job& job : running) job.child->Signal(SIGTERM);
    for (Job& job : running) {
      std::string ignored;
      // Keeps emptying the stream until it closes, so a child with much to say cannot block on a
      // full pipe while it is waited for.
      while (job.child->ReadErrors(ignored)) {
        pollfd one{job.child->ErrorsHandle(), POLLIN, 0};
        poll(&one, 1, kListenMilliseconds);
      }
      job.child->Finish();
    }
    running.clear();
  }

  const CaptureOptions& options;
  const PlayOptions& play;
  const int jobs;
  const WorkFolder& work;
  const std::vector<Segment> segments;
  std::vector<std::string> parts;
  std::deque<size_t> waiting;
  std::vector<Job> running;
  long finishedFrames = 0;
  // Lines already passed on, kept for the whole run, so a warning repeated by a later segment is
  // still shown once.
  std::set<std::string> said;
};

}  // namespace

int RunSegmentedCapture(const CaptureOptions& options, const PlayOptions& play, int jobs) {
  if (const int refused = CheckVideoRequest(options)) return refused;
  std::string error;
  const std::unique_ptr<WorkFolder> work = WorkFolder::Beside(options.videoPath, error);
  if (!work) {
    os::Report(error);
    return kExitFailed;
  }
  // Declared after the work folder it refers to, and so destroyed before it.
  SegmentRunner runner(options, play, jobs, *work);
  if (const int failed = runner.Render()) return failed;
  return JoinSegments(runner.Parts(), options, play, work->Path()) ? 0 : kExitFailed;
}
