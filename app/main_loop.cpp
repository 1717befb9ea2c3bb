#include "app/main_loop.h"

#include <chrono>
#include <thread>

#include "app/display.h"
#include "app/keyboard.h"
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

class PresentationDriver : public FrameLoopDriver {
 public:
  bool NextEvent(input::Event& event) override { return input::PollEvent(event); }

  void RenderFrame() override {
    FrameClock::Tick();
    GetDemo()->RunFrame();
    DevicePresent();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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

void RunFrameLoop() {
  PresentationDriver driver;
  RunFrameLoop(driver);
}
