#include "app/main_loop.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/fixed_step.h"
#include "app/frame_step.h"
#include "app/keyboard.h"
#include "app/run_clock.h"
#include "assets/live_reload.h"
#include "core/demo.h"

namespace {

// Feeds the key table; true when the window was closed.
bool Dispatch(const input::Event& event) {
  switch (event.kind) {
    case input::EventKind::Quit:
      return true;
    case input::EventKind::KeyDown:
      // System keys (Alt and what is pressed with it, F10) stay out of the table.
      if (event.virtualKey != 0 && !event.system) OnKeyDown(event.virtualKey);
      return false;
    case input::EventKind::KeyUp:
      // A release always counts, so no key is left down by Alt.
      if (event.virtualKey != 0) OnKeyUp(event.virtualKey);
      return false;
    case input::EventKind::FocusLost:
      // Releases made elsewhere never arrive here.
      ReleaseAllKeys();
      return false;
  }
  return false;
}

// A windowed run started part-way steps at this rate up to its start.
constexpr int kStartStepsPerSecond = 60;

class PresentationDriver : public FrameLoopDriver {
 public:
  explicit PresentationDriver(std::optional<double> start) {
    if (start) {
      skip.emplace(kStartStepsPerSecond);
      skip->BeginSkip(*start);
    }
  }

  bool NextEvent(input::Event& event) override { return input::PollEvent(event); }

  void RenderFrame() override {
    liveReload.Poll();
    CDemo& demo = *GetDemo();
    if (!skip) {
      StepFrame(realTime, demo);
    } else {
      // The way to the start takes no rest.
      if (skip->SkipFrame(demo)) return;
      // The first frame at the start is stepped too: it is the one a
      // fixed-step run from the beginning draws.
      skip->Step(demo);
      skip.reset();  // real time from here on
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  RunClock realTime;
  LiveReload liveReload;
  std::optional<FixedStep> skip;  // covers the real-time clock while it lives
};

}  // namespace

void RunFrameLoop(FrameLoopDriver& driver) {
  while (!endRequested) {
    input::Event event;
    while (driver.NextEvent(event)) {
      const bool closed = Dispatch(event);
      // Checked after every event: a quick tap's release may follow in the
      // same batch.
      if (closed || IsKeyDown(vk::Escape)) {
        endRequested = true;
        return;
      }
    }
    driver.RenderFrame();
  }
}

void RunFrameLoop(std::optional<double> start) {
  PresentationDriver driver(start);
  RunFrameLoop(driver);
}
