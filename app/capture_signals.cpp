/*
 * Keeps the last SIGINT or SIGTERM as a number that the capture's loops ask for between steps, and
 * words its report and exit code.
 */
#include "app/capture_signals.h"

#include <signal.h>

#include "platform/os/report.h"

namespace {

// A handler may interrupt any instruction, so it stores just this one value.
volatile sig_atomic_t caught = 0;

void Note(int signal) { caught = signal; }

}  // namespace

void CatchCaptureSignals() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Restarted calls keep every read and write whole; poll() still wakes.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int CaughtSignal() { return caught; }

int SignalExitCode(int signal) { return 128 + signal; }

void ReportInterrupted(int signal) {
  os::Report(std::string("interrupted by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
             ": the run stopped and left no unfinished file");
}
