#pragma once

#include "core/effect.h"

// A square title card that springs into view with a damped wobble of its
// size, holds, and after its time spins and grows away while fading out.
class CUKLogo : public CEffect {
 public:
  void OnExpire() override {}
  void Update(float dt) override;
  void Render() override;

  float scale = 0.0f;  // 1 draws the image at half its texture size
  float wobblePhase = 0.0f;
  float wobbleAmplitude = 1.0f;
  // The sprite lies a quarter-turn clockwise at angle 0: -pi/2 is upright.
  float rotation = -1.5707964f;
};
