#pragma once
#include <cstdint>

#include "core/effect.h"
#include "data/resource_ids.h"

// One of the maker's three full-screen title cards: wipes in from left to
// right, holds, and after its time wipes out from right to left, retiring
// only once it is gone so that consecutive cards cross-fade.
class CQarnLogo : public CEffect {
 public:
  CQarnLogo();
  void OnExpire() override;
  void Update(float dt) override;
  void Render() override;

  // The card shown depends only on how many came before it.
  TextureId imageId;
  // 0..1 brings the left edge in, 1..2 the right edge; set to 2 on expiry
  // and counted down to -1.
  float fade = 0.0f;

  // Cards constructed so far in this process; never reset.
  static inline int32_t instanceCount = 0;
};
