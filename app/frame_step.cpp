#include "app/frame_step.h"

#include "render/device_context.h"

void StepFrame(RunClock& clock, CDemo& demo) {
  clock.Tick();
  demo.RunFrame();
  DevicePresent();
  clock.AdvanceMusic();
}
