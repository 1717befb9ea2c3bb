#include "effects/rgb_split.h"

#include "core/demo.h"
#include "core/effect_class.h"

// Without a sequencer (made on its own, or outliving it) there is nothing to switch.
CRGBSplit::CRGBSplit() {
  if (CDemo* demo = GetDemo()) demo->SetRGBSplit(true);
}

CRGBSplit::~CRGBSplit() {
  if (CDemo* demo = GetDemo()) demo->SetRGBSplit(false);
}

DEFINE_EFFECT_CLASS(RGBSplit, EffectClassId::RGBSplit);
