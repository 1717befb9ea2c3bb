#pragma once

#include "core/effect.h"

// Holds the sequencer's RGB split on for as long as it exists; the split's
// strength follows with the sequencer's smoothing. Draws nothing.
class CRGBSplit : public CEffect {
 public:
  CRGBSplit();
  // Turns the split off, even while another instance still lives: the
  // request is a plain flag, not a count.
  ~CRGBSplit() override;
};
