#pragma once

#include "core/effect.h"

// The 2D backdrop of the whole presentation: decorative images in the
// bottom-left and top-right corners and a soft darkening toward the bottom,
// fading in layer after layer over the white clear colour.
class CBackground : public CEffect {
 public:
  void Update(float dt) override;
  void Render() override;

  float reveal = 0.0f;  // grows by 0.3 a second without limit
};
