#include "app/main_loop.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/fixed_step.h"
#include "app/frame_step.h"
#include "app/keyboard.h"
#include "app/overlay.h"
#include "app/overlay_controls.h"
#include "app/run_clock.h"
#include "app/screenshot.h"
#include "assets/live_reload.h"
#include "core/demo.h"
#include "render/device_context.h"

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

// A windowed run started part-way steps at this rate up to its start, and
// '.' steps a paused run by one frame of it.
constexpr int kStepsPerSecond = 60;
// A paused run shows the same picture: no need to show it at full speed.
constexpr auto kPausedRest = std::chrono::milliseconds(15);
constexpr auto kRest = std::chrono::milliseconds(1);

class PresentationDriver : public FrameLoopDriver {
 public:
  PresentationDriver(const PlayOptions& play, const LiveOptions& live)
      : play(play), live(live), backBuffer(GetDevice()->GetRenderTarget(0)), overlayShown(live.overlay) {
    // Held still from the start: the timeline's, when no other is given.
    const std::optional<double> start = live.paused && !play.start ? 0.0 : play.start;
    if (start) {
      skip.emplace(kStepsPerSecond);
      skip->BeginSkip(*start);
    }
  }

  bool NextEvent(input::Event& event) override { return input::PollEvent(event); }

  void KeyPressed(const input::Event& event) override {
    const LiveRequest request = keys.Press(event.virtualKey, event.repeat, overlayShown);
    if (request.toggleOverlay) overlayShown = !overlayShown;
    if (request.togglePause && !skip) realTime.SetPaused(!realTime.Paused());
    stepAsked |= request.step && realTime.Paused();
    shotAsked |= request.screenshot;
    if (request.restartAt) Restart(*request.restartAt);
  }

  void RenderFrame() override {
    if (liveReload.Poll()) Report(liveReload.LastReport().text);
    CDemo& demo = *GetDemo();
    if (skip) {
      // The way to the start takes no rest.
      if (skip->SkipFrame(demo)) return;
      // The first frame at the start is stepped too: it is the one a
      // fixed-step run from the beginning draws.
      shown = {demo.time, skip->Frames()};
      skip->Step(demo);
      frames = skip->Frames();
      skip.reset();  // real time from here on
      realTime.SetPaused(live.paused);
      return;
    }
    const bool drawn = !realTime.Paused() || stepAsked;
    if (drawn) {
      if (stepAsked) realTime.MeasureOneStep(kStepsPerSecond);
      stepAsked = false;
      shown = {demo.time, frames++};
      DrawFrame(realTime, demo);
    }
    Finish(demo);
    if (drawn) {
      realTime.AdvanceMusic();
    } else {
      std::this_thread::sleep_for(kPausedRest);
    }
    std::this_thread::sleep_for(kRest);
  }

  std::optional<double> RestartAt() const { return restartAt; }

 private:
  struct Shown {
    float time;  // the timeline second before the picture was drawn: its own
    long frame;
  };

  // The picture as drawn goes to F12; the overlay is added for the screen
  // alone and taken away again.
  void Finish(const CDemo& demo) {
    if (shotAsked) Report(WriteScreenshot(live.shotsFolder, shown.time));
    shotAsked = false;
    if (overlayShown) {
      if (!overlay) overlay = std::make_unique<Overlay>(*GetDevice(), backBuffer);
      overlay->lastReport = lastReport;
      overlay->Show(demo, {shown.time, shown.frame, realTime.Paused(), keys.Typed()});
    }
    DevicePresent();
    if (overlayShown) overlay->Hide();
    const auto now = std::chrono::steady_clock::now();
    if (overlay) overlay->AddFrameTime(std::chrono::duration<float>(now - lastPresent).count());
    lastPresent = now;
  }

  void Restart(double second) {
    const double end = PlayEnd(play);
    if (second > end) {
      char text[96];
      std::snprintf(text, sizeof text, "no second %g to restart at: the run ends at %g s", second, end);
      Report(text);
      return;
    }
    restartAt = second;
    endRequested = true;
  }

  void Report(const std::string& text) { lastReport = text; }

  const PlayOptions& play;
  const LiveOptions& live;
  std::shared_ptr<gfx::Surface> backBuffer;  // render target 0 as the start-up left it
  RunClock realTime;
  LiveReload liveReload;
  std::optional<FixedStep> skip;  // covers the real-time clock while it lives
  LiveKeys keys;
  bool overlayShown;
  std::unique_ptr<Overlay> overlay;  // made when first shown
  bool stepAsked = false;
  bool shotAsked = false;
  Shown shown{0.0f, 0};
  long frames = 0;
  std::optional<double> restartAt;
  std::string lastReport;  // the last reload or error; the overlay shows it
  std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();
};

}  // namespace

void RunFrameLoop(FrameLoopDriver& driver) {
  while (!endRequested) {
    input::Event event;
    while (driver.NextEvent(event)) {
      const bool closed = Dispatch(event);
      if (event.kind == input::EventKind::KeyDown && event.virtualKey != 0 && !event.system) {
        driver.KeyPressed(event);
      }
      // Checked after every event: a quick tap's release may follow in the
      // same batch.
      if (closed || IsKeyDown(vk::Escape) || endRequested) {
        endRequested = true;
        return;
      }
    }
    driver.RenderFrame();
  }
}

std::optional<double> RunFrameLoop(const PlayOptions& play, const LiveOptions& live) {
  PresentationDriver driver(play, live);
  RunFrameLoop(driver);
  return driver.RestartAt();
}
