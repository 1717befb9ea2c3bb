#pragma once
#include <memory>

#include "app/play_options.h"
#include "core/demo.h"

// The start-up after the display exists and the shut-down before it goes,
// in their fixed order; the windowed and the headless runs share them.
class PresentationRun {
 public:
  // The sequencer (which starts the loading screen, and is told what to
  // play after it), then the scene renderer. The clock is the frame
  // loop's (see RunClock).
  explicit PresentationRun(const PlayOptions& play = {});
  // The cached assets, the sequencer (stopping the music), the renderer.
  ~PresentationRun();
  PresentationRun(const PresentationRun&) = delete;
  PresentationRun& operator=(const PresentationRun&) = delete;

  CDemo& Demo() { return *demo; }

 private:
  std::unique_ptr<CDemo> demo;
};
