#pragma once
#include <string>

// Ctrl-C (SIGINT) and SIGTERM during a capture: the handler only notes the
// signal; the frame loop and the segment runner look at it and leave the
// normal way, so every destructor removes what it made.

// Catches both from here on.
void CatchCaptureSignals();
// The signal caught, or 0.
int CaughtSignal();
// What the shell reports for a process the signal ended: 128 + its number.
int SignalExitCode(int signal);
// "kelvane: interrupted by SIGINT: ...", the one line said once all is gone.
void ReportInterrupted(int signal);
