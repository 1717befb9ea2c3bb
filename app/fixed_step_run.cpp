/*
 * Puts the process on the music clock by calling UseMusicClock.
 */
#include "app/fixed_step_run.h"

#include "assets/music.h"

void FixedStepRun::UseFixedStep() { UseMusicClock(); }
