#include "effects/arrow.h"

#include <cmath>

#include "core/effect_class.h"
#include "effects/ribbon_end.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"

constinit CRandom ArrowRandom;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

CArrow::CArrow() {
  flatProgram = LoadShaderProgram(ShaderId::FlatShaded, "Data\\FlatShaded.fx");
  vertices.assign(kVertexCapacity, VertexPosCol{Vector3::Zero, 0u});

  // The start draw is spent even though it is multiplied away: the arrows
  // after this one depend on it.
  Vector3 p(0.0f, 0.0f, ArrowRandom.RandomRange(2.0f) * 0.0f);
  Vector3 dir = Vector3::UnitX;
  arrowScale = ArrowRandom.RandomRange(1.0f) + 0.5f;

  int32_t remaining = 0;
  float blend = 0.0f;
  Vector3 turn = Vector3::Zero;
  for (int32_t k = 0; k < kSteps; ++k) {
    remaining = remaining - 1;
    if (remaining < 0) {
      remaining = static_cast<int32_t>(ArrowRandom.Next() & 15u) + 16;
      const float ty = ArrowRandom.RandomRange(2.0f) - 1.0f;
      const float tx = ArrowRandom.RandomRange(1.0f);
      // Later targets lean ever further toward -x, so the ribbon curls back.
      turn = Vector3(tx - static_cast<float>(k) * 0.01f, ty, 0.5f);
      blend = 1.0f / static_cast<float>(remaining);
    }
    // dir is left unnormalised: the step length follows the blend.
    dir = Lerp(dir, turn, blend);
    const Vector3 side = Scale(Scale(CrossNormalized(dir, Vector3::UnitZ), 2.0f), arrowScale);
    vertices[static_cast<size_t>(2 * k)] = {Subtract(p, side), kWhite};
    vertices[static_cast<size_t>(2 * k + 1)] = {Add(p, side), kWhite};
    vertexCount += 2;
    p = Add(p, Scale(dir, arrowScale));
  }
}

void CArrow::Update(float dt) {
  CEffect::Update(dt);
  revealClock = revealClock + dt * 60.0f;
  // Compared as a float first, so a stalled frame cannot overflow the count.
  const float revealed = 4.0f * std::trunc(revealClock);
  revealedCount = revealed >= static_cast<float>(vertexCount) ? vertexCount - 4 : static_cast<int32_t>(revealed);
}

void CArrow::Render() {
  if (revealedCount < 4) return;
  const RibbonEnd end = RibbonEndOf(vertices.data(), static_cast<size_t>(revealedCount));

  // Twice as wide as the ribbon.
  const VertexPosCol head[3] = {
      {Subtract(end.base, Scale(Scale(end.across, 4.0f), arrowScale)), kWhite},
      {Add(end.base, Scale(Scale(end.forward, 8.0f), arrowScale)), kWhite},
      {Add(end.base, Scale(Scale(end.across, 4.0f), arrowScale)), kWhite},
  };

  gfx::Device* device = GetDevice();
  if (!GetCurrentCamera() || !flatProgram) return;
  SetCameraMatrices(flatProgram.get(), Matrix4::Identity);
  flatProgram->SetTechnique("RenderFlatShaded");

  // Depth and blending stay as the drawing before left them.
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  SetVertexLayout(PosCol);

  // Head and ribbon in the same pass.
  RunPasses(flatProgram.get(), [&] {
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, head, sizeof(VertexPosCol));
    // One vertex past the revealed pairs, which always exists.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(revealedCount - 1),
                            vertices.data(), sizeof(VertexPosCol));
  });
}

DEFINE_EFFECT_CLASS(Arrow, EffectClassId::Arrow);
