#include "effects/little_arrow.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "effects/ribbon_end.h"
#include "platform/gfx/effect.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"

constinit CRandom LittleArrowRandom;

namespace {

constexpr float kStepsPerSecond = 200.0f;
// pi / 100 as a float: a full wobble every 200 steps.
constexpr float kWobbleStep = 0.031415928f;
// Three quarters of a turn, so that an unwobbled step heads along
// (sin heading, cos heading, 0).
constexpr double kThreeQuarterTurn = 4.712388943880796;
constexpr float kStepLength = 0.03f;
constexpr float kTipHalfWidth = 0.1f;
constexpr float kHeadHalfWidth = 0.15f;
constexpr float kHeadLength = 0.3f;

}  // namespace

CLittleArrow::CLittleArrow() { vertices.assign(kVertexCapacity, VertexPosColTex{Vector3::Zero, 0u, 0.0f, 0.0f}); }

CLittleArrow::CLittleArrow(const Vector3& position, float heading_) : CLittleArrow() {
  basePosition = position;
  heading = heading_;
  widthScale = LittleArrowRandom.RandomRange(1.0f) + 1.0f;
  phase = LittleArrowRandom.RandomRange(2.0f);
}

void CLittleArrow::Update(float dt) {
  CEffect::Update(dt);
  length = std::min(length + dt * kStepsPerSecond, static_cast<float>(kMaxSteps));

  // Only the steps it has grown by are laid: a step depends on nothing but
  // its number and the arrow's shape, and the ribbon never shrinks, so the
  // ones laid before stay exactly as a rebuild would lay them again.
  Vector3 p = vertexCount == 0 ? basePosition : growingEnd;
  const int32_t steps = static_cast<int32_t>(length);
  for (int32_t i = vertexCount / 2; i < steps; ++i) {
    const float fi = static_cast<float>(i);
    // The wobble and the step length taper off toward the tip.
    const float t = 1.0f - fi / static_cast<float>(kMaxSteps);
    Vector3 d = Vector3::UnitX;
    d = RotateY(d, std::cos(fi * kWobbleStep + phase) * t);
    d = RotateZ(d, static_cast<float>(std::sin(2.0f * fi * kWobbleStep + phase) * t + heading + kThreeQuarterTurn));
    ScaleInPlace(d, t * kStepLength * widthScale);
    // The half-width grows from nothing at the base.
    const Vector3 side = Scale(Scale(CrossNormalized(d, Vector3::UnitZ), kTipHalfWidth), 1.0f - t);
    vertices[static_cast<size_t>(2 * i)] = {Subtract(p, side), kColour, 0.0f, 0.0f};
    vertices[static_cast<size_t>(2 * i + 1)] = {Add(p, side), kColour, 0.0f, 0.0f};
    vertexCount += 2;
    p = Add(p, d);
  }
  growingEnd = p;
}

void CLittleArrow::Render() {
  // The head needs the last two pairs.
  if (vertexCount < 4) return;
  const RibbonEnd end = RibbonEndOf(vertices.data(), static_cast<size_t>(vertexCount));
  const VertexPosColTex head[3] = {
      {Subtract(end.base, Scale(end.across, kHeadHalfWidth)), kColour, 0.0f, 0.0f},
      {Add(end.base, Scale(end.forward, kHeadLength)), kColour, 0.0f, 0.0f},
      {Add(end.base, Scale(end.across, kHeadHalfWidth)), kColour, 0.0f, 0.0f},
  };

  gfx::Effect* program = GetShader(ShaderId::FlatShaded);
  gfx::Device* device = GetDevice();
  if (!GetCurrentCamera() || !program) return;
  SetCameraMatrices(program, Matrix4::Identity);
  program->SetTechnique("RenderFlatShaded");
  device->SetRenderState(gfx::RenderState::ZEnable, 1u);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1u);
  SetVertexLayout(PosColTex);

  // Head and ribbon in the same pass.
  RunPasses(program, [&] {
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, head, sizeof(VertexPosColTex));
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(vertexCount - 2),
                            vertices.data(), sizeof(VertexPosColTex));
  });
}

DEFINE_EFFECT_CLASS(LittleArrow, EffectClassId::LittleArrow);
