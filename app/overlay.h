#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/demo.h"
#include "platform/ui/picture_overlay.h"

// What the overlay says of the picture it is drawn over.
struct OverlayFrame {
  float time = 0.0f;  // the picture's timeline second
  long frame = 0;     // its number, 0 being the run's first
  bool paused = false;
  std::string typed;  // a second being typed to restart at
};

// The working view over the picture: the timeline second and frame, the
// timeline rows active with their effects, the spectrum with the band the
// sync table reads and its values, the frame times of the last seconds,
// and the last reload or error. Drawn over the back buffer and taken away
// again (see ui::PictureOverlay), so the frames it is not in stay exact.
class Overlay {
 public:
  // After the device's start-up; backBuffer: render target 0 as it was then.
  Overlay(gfx::Device& device, std::shared_ptr<gfx::Surface> backBuffer);

  void Show(const CDemo& demo, const OverlayFrame& frame);
  void Hide() { picture.Remove(); }
  // Seconds between two pictures shown, the newest last.
  void AddFrameTime(float seconds);

  // The last reload or error, as the frame loop has it.
  std::string lastReport;

  static constexpr size_t kFrameTimes = 300;  // five seconds at 60 Hz

 private:
  void Content(const CDemo& demo, const OverlayFrame& frame);

  ui::PictureOverlay picture;
  std::array<float, kFrameTimes> frameTimes{};  // milliseconds, oldest at nextTime
  size_t nextTime = 0;
  bool timed = false;  // a run that shows its pictures has frame times
};

// A picture with the overlay over it while this lives, when there is one:
// for a run that reads its pictures back rather than showing them.
class OverlayOnPicture {
 public:
  OverlayOnPicture(Overlay* overlay, const CDemo& demo, const OverlayFrame& frame);
  ~OverlayOnPicture();
  OverlayOnPicture(const OverlayOnPicture&) = delete;
  OverlayOnPicture& operator=(const OverlayOnPicture&) = delete;

 private:
  Overlay* overlay;
};

// One line per row of the sequencer's rows that has started and whose
// duration is not over at its time: "row 7  45.000 s + 12.000 s  6 CStrip".
std::vector<std::string> ActiveRowLines(const CDemo& demo);
