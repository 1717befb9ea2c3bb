/*
 * Rewinds three separate generators to one shared initial state and empties two globals that
 * outlive any single effect; repeating the call is harmless.
 */
#include "tests/support/effects/program_start.h"

#include "effects/arrow.h"
#include "effects/little_arrow.h"
#include "effects/logo_3d.h"
#include "effects/strip.h"

namespace scenetest {

void ResetEffectsToProgramStart() {
  ArrowRandom.state = CRandom::kInitialState;
  LittleArrowRandom.state = CRandom::kInitialState;
  StripRandom.state = CRandom::kInitialState;
  logoObjects.clear();
  zoomTextStarted = false;
}

}  // namespace scenetest
