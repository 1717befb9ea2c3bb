#pragma once

#include "core/effect.h"

// The presentation's title image, full screen: fades in, holds, and after
// its time fades out twice as fast and retires itself.
class CMainLogo : public CEffect {
 public:
  void OnExpire() override {}
  void Update(float dt) override;
  void Render() override;

  float alpha = 0.0f;  // 0..255
};
