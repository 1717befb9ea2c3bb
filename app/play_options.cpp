/*
 * Picks the end time by whether one effect plays alone.
 */
#include "app/play_options.h"

#include "core/timeline.h"

double PlayEnd(const PlayOptions& play) {
  return play.effect == EffectClassId::None ? TimelineEnd() : play.seconds;
}
