#pragma once

namespace os {

// While one lives, what is written on stderr is dropped. The sound and video
// drivers SDL tries in turn each say there why they could not start (ALSA
// without a card, Wayland without a runtime folder), though the program
// carries on without them and says so itself in one line. For start-up on
// the main thread, before any other thread has something to say.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved = -1;  // the real stderr, put back on destruction
};

}  // namespace os
