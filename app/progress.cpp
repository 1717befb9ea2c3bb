/*
 * Reports on stderr by elapsed time rather than by frame count, so a call made before the interval
 * is over prints nothing. Rates are averages since construction.
 */
#include "app/progress.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

Progress::Progress(long first, long expectedFrames, bool toParent)
    : first(first), expected(expectedFrames), terminal(!toParent && isatty(STDERR_FILENO)),
      interval(terminal || toParent ? 0.25 : 5.0) {}

void Progress::Frame(long done) {
  auto now = Clock::now();
  double sinceLast = std::chrono::duration<double>(now - lastReport).count();
  if (sinceLast < interval) return;
  lastReport = now;
  double elapsed = std::chrono::duration<double>(now - start).count();
  // Skipped frames count in the percentage but not in the rate: with first 100, expected 400 and
  // 200 done after 10 s, it is 50%, 10 frames/s and 20 s left.
  double rate = elapsed > 0 ? (done - first) / elapsed : 0;
  double percent = 100.0 * done / expected;
  double left = rate > 0 ? (expected - done) / rate : 0;
  // The trailing blanks cover what a slightly longer line left behind.
  std::fprintf(stderr, "%sframe %ld (%.0f%%), %.1f frames/s, about %.0f s left%s", terminal ? "\r" : "", done,
               std::fmin(percent, 100.0), rate, std::fmax(left, 0.0), terminal ? "   " : "\n");
}

void Progress::Done(long frames) {
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::fprintf(stderr, "%s%ld frames in %.1f s (%.1f frames/s)", terminal ? "\r" : "", frames - first, elapsed,
               elapsed > 0 ? (frames - first) / elapsed : 0.0);
  // The program's own peak: the encoder, a child, counts for itself.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes.
  std::fprintf(stderr, ", peak memory %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}
