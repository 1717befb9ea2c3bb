#include "effects/logo_08.h"

#include <algorithm>

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "platform/gfx/effect.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"
#include "render/texture.h"

namespace {

constexpr Vector3 kFlyInEnd{0.0f, 0.0f, 120.0f};
// 1 - e^(-4t) of the way in t seconds; a frame of 0.25 s arrives at once.
constexpr float kFlyInRate = 4.0f;
// World units per texel of the picture, each way from the centre.
constexpr float kHalfSizePerTexel = 0.05f;
constexpr float kCentreX = -0.25f;
constexpr float kCentreY = 10.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

void C08Logo::Update(float dt) {
  CEffect::Update(dt);
  if (!ending) {
    cameraPosition = Add(cameraPosition, Scale(Subtract(kFlyInEnd, cameraPosition), std::min(kFlyInRate * dt, 1.0f)));
  } else {
    outroTime = outroTime + dt;
    if (outroTime > kOutroSeconds) GetDemo()->Retire(this);
  }
}

void C08Logo::Render() {
  CCamera* camera = GetCurrentCamera();
  gfx::Effect* program = GetShader(ShaderId::FlatShaded);
  CTexture* texture = GetTexture(TextureId::Logo08);

  // The camera follows the fly-in even when there is nothing to draw, so the
  // strip still takes it over from the right place.
  if (camera && !ending) {
    camera->SetTarget(Vector3(cameraPosition.x, cameraPosition.y, 0.0f), Vector3::UnitY);
    camera->SetPosition(cameraPosition);
  }
  gfx::Device* device = GetDevice();
  if (!camera || !program || !texture) return;

  const float hw = static_cast<float>(texture->width) * kHalfSizePerTexel;
  const float hh = static_cast<float>(texture->height) * kHalfSizePerTexel;
  const VertexPosColTex square[4] = {
      {Vector3(kCentreX - hw, kCentreY + hh, 0.0f), kWhite, 0.0f, 0.0f},
      {Vector3(hw + kCentreX, kCentreY + hh, 0.0f), kWhite, 1.0f, 0.0f},
      {Vector3(kCentreX - hw, kCentreY - hh, 0.0f), kWhite, 0.0f, 1.0f},
      {Vector3(hw + kCentreX, kCentreY - hh, 0.0f), kWhite, 1.0f, 1.0f},
  };

  SetCameraMatrices(program, Matrix4::Identity);
  program->SetTexture("g_txScene", texture->texture);
  program->SetTechnique("RenderFlatShadedTextured");
  device->SetRenderState(gfx::RenderState::ZEnable, 1u);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1u);
  DrawUserPrimitives(program, PosColTex, gfx::PrimitiveType::TriangleStrip, 2, square);
}

DEFINE_EFFECT_CLASS(08Logo, EffectClassId::Logo08);
