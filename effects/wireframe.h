#pragma once

#include "core/effect.h"

// Holds the showcase's wireframe overlay on for as long as it exists; the
// overlay follows at once. Draws nothing.
class CWireframe : public CEffect {
 public:
  CWireframe();
  // Turns the overlay off, even while another instance still lives: the
  // overlay is a plain flag, not a count.
  ~CWireframe() override;
};
