#pragma once
#include <sys/types.h>

namespace os {

// Background work (a capture's encoder and the thread feeding it) runs at
// the lowest priority, on what the rasteriser's threads leave idle. Mesa's
// CPU rasteriser splits each pass over a thread per core and waits for the
// last one, so a thread of ours that takes a core away at the wrong moment
// holds up the whole pass. Best effort: nothing fails when it cannot.
void RunThisThreadInBackground();
void RunProcessInBackground(pid_t process);

}  // namespace os
