/*
 * Steps one frame in two halves; the music clock moves on only after the present.
 */
#include "app/frame_step.h"

#include "render/device_context.h"

void StepFrame(RunClock& clock, CDemo& demo) {
  DrawFrame(clock, demo);
  ShowFrame(clock);
}

void DrawFrame(RunClock& clock, CDemo& demo) {
  clock.Tick();
  demo.RunFrame();
}

void ShowFrame(RunClock& clock) {
  DevicePresent();
  clock.AdvanceMusic();
}
