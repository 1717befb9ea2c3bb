#pragma once

#include "core/effect.h"
#include "render/math.h"

// The bridge into the 3D part: the "08" picture on a square in the z = 0
// plane, which the camera flies in onto, looking straight down -z. At its
// time the strip takes the camera over from where the fly-in left it; the
// square stays on show five seconds longer.
class C08Logo : public CEffect {
 public:
  static constexpr float kOutroSeconds = 5.0f;

  void OnExpire() override {}
  void Update(float dt) override;
  void Render() override;

  Vector3 cameraPosition{-60.0f, 6.0f, 310.0f};  // where the camera is put until expiry
  float outroTime = 0.0f;                        // since expiry
};
