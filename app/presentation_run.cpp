#include "app/presentation_run.h"

#include "app/frame_clock.h"
#include "assets/assets.h"
#include "render/scene_targets.h"

PresentationRun::PresentationRun() : demo(std::make_unique<CDemo>()) {
  InitRenderer();
  FrameClock::Start();
}

PresentationRun::~PresentationRun() {
  ReleaseAssets();
  demo.reset();
  ShutdownRenderer();
}
