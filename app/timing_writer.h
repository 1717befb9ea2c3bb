#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "core/demo.h"

// What each frame took, drawing until the GPU is done, one line per frame:
// the frame number, the phase (loading, wipe or run), the timeline time,
// the milliseconds of wall time and of CPU time on all threads (which other
// work on the machine disturbs less), and the active effect classes, for
// tools/frametimes.
class TimingWriter {
 public:
  // An empty path asks for nothing; a file that cannot be written is
  // reported, and Wanted is false.
  explicit TimingWriter(const std::string& path);
  ~TimingWriter();
  TimingWriter(const TimingWriter&) = delete;
  TimingWriter& operator=(const TimingWriter&) = delete;

  bool Wanted() const { return file != nullptr; }

  // Before the frame is stepped.
  void Start();
  // The phase the frame began in.
  static const char* Phase(const CDemo& demo);
  // After the frame was stepped and waited for.
  void Frame(long frame, float timeBefore, const char* phase, const CDemo& demo);

  // The next frame starts when a display's refresh would start it: what a
  // frame leaves of its slot goes to the threads reading assets ahead, as
  // it does on screen, and a frame that waits for them counts only when it
  // would on screen too.
  void WaitForNextSlot(int fps) const;

 private:
  static double CpuMs();

  using Clock = std::chrono::steady_clock;
  std::FILE* file;
  Clock::time_point started;
  double startedCpu = 0;
};
