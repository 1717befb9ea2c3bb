#include "app/main_loop.h"

#include <chrono>
#include <optional>
#include <thread>

#include "app/display.h"
#include "app/keyboard.h"
#include "app/start_skip.h"
#include "app/stepped_clock.h"
#include "assets/music.h"
#include "core/demo.h"
#include "core/frame_clock.h"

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
      skip.emplace(*start);
      clock.emplace(kStartStepsPerSecond);
      // A run from the beginning at a fixed step never holds Space.
      SetSpeedUpKeyQuery(nullptr);
    }
  }

  bool NextEvent(input::Event& event) override { return input::PollEvent(event); }

  void RenderFrame() override {
    // Up to the start, and in the first frame there, at a fixed step: that
    // frame is the one a fixed-step run from the beginning draws.
    if (clock) {
      const bool skipping = skip->BeforeFrame(*GetDemo());
      clock->Advance();
      FrameClock::Tick();
      GetDemo()->RunFrame();
      DevicePresent();
      AdvanceMusicClock(clock->Step());
      if (skipping) return;
      skip.reset();
      clock.reset();  // real time from here on
      SetSpeedUpKeyQuery(IsSpeedUpKeyHeld);
    } else {
      FrameClock::Tick();
      GetDemo()->RunFrame();
      DevicePresent();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::optional<StartSkip> skip;
  std::optional<SteppedClock> clock;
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
