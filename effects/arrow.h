#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/effect.h"
#include "effects/random.h"
#include "render/math.h"
#include "platform/base/vertex_types.h"

namespace gfx {
class Effect;
}

// A long white ribbon with a head at its tip. The whole path is generated
// once, at construction; afterwards the arrow only reveals it, 120 steps a
// second, the head riding on the revealed end.
class CArrow : public CEffect {
 public:
  static constexpr int32_t kSteps = 4096;
  // Two per step, and room for the one vertex the strip reads past the
  // revealed pairs.
  static constexpr int32_t kVertexCapacity = 2 * kSteps + 2;

  CArrow();
  void Update(float dt) override;
  void Render() override;

  // Its own instance: arrows are built before the shader cache is filled.
  std::shared_ptr<gfx::Effect> flatProgram;
  float arrowScale = 0.0f;  // step length factor; the ribbon is 4 x this wide
  int32_t vertexCount = 0;
  int32_t revealedCount = 0;
  float revealClock = 0.0f;  // in 1/60 s
  std::vector<VertexPosCol> vertices;
};

// Shared by every arrow and used by nothing else.
extern CRandom ArrowRandom;
