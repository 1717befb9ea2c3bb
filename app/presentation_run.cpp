#include "app/presentation_run.h"

#include "app/keyboard.h"
#include "assets/assets.h"
#include "core/frame_clock.h"
#include "render/scene_targets.h"

PresentationRun::PresentationRun(const PlayOptions& play) : demo(std::make_unique<CDemo>()) {
  SetSpeedUpKeyQuery(IsSpeedUpKeyHeld);
  if (play.effect != EffectClassId::None) demo->PlayAlone(play.effect, play.seconds);
  InitRenderer();
  FrameClock::Start();
}

PresentationRun::~PresentationRun() {
  ReleaseAssets();
  demo.reset();
  ShutdownRenderer();
}
