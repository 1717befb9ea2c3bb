/*
 * Brings up the sequencer, then the renderer, which goes down last.
 */
#include "app/presentation_run.h"

#include "assets/assets.h"
#include "render/scene_targets.h"

PresentationRun::PresentationRun(const PlayOptions& play) : demo(std::make_unique<CDemo>()) {
  if (play.effect != EffectClassId::None) demo->PlayAlone(play.effect, play.seconds);
  InitRenderer();
}

PresentationRun::~PresentationRun() {
  ReleaseAssets();
  // Reset by hand: the member itself would outlive ShutdownRenderer.
  demo.reset();
  ShutdownRenderer();
}
