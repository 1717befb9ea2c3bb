/*
 * Writes a tab-separated table of what each frame cost. For each frame the caller takes Phase and
 * calls Start before stepping it, then passes that phase to Frame afterwards. Frame and
 * WaitForNextSlot both measure from the moment Start recorded.
 */
#include "app/timing_writer.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/effect_class.h"
#include "platform/os/report.h"

TimingWriter::TimingWriter(const std::string& path) : file(path.empty() ? nullptr : std::fopen(path.c_str(), "w")) {
  if (!path.empty() && !file) os::Report("cannot write " + path + ": " + std::strerror(errno));
  if (file) std::fprintf(file, "frame\tphase\ttime\tms\tcpu_ms\teffects\n");
}

TimingWriter::~TimingWriter() {
  if (file) std::fclose(file);
}

void TimingWriter::Start() {
  started = Clock::now();
  startedCpu = CpuMs();
}

const char* TimingWriter::Phase(const CDemo& demo) {
  if (!demo.loading) return "run";
  return demo.loading->ending ? "wipe" : "loading";
}

// Call only when Wanted, since the file is not checked here. The clocks are read first, so
// gathering the names is not timed.
void TimingWriter::Frame(long frame, float timeBefore, const char* phase, const CDemo& demo) {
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

// At 60 fps the slot is 16666 microseconds from Start; a frame that overran it does not wait.
void TimingWriter::WaitForNextSlot(int fps) const {
  std::this_thread::sleep_until(started + std::chrono::microseconds(1000000 / fps));
}

// User and system time of the whole process, all threads together.
double TimingWriter::CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}
