#include "effects/zoom_text.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "effects/strip.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/passes.h"
#include "render/texture.h"
#include "platform/base/vertex_types.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kScaleClockRate = 0.75f;
constexpr Vector3 kCameraEye{0.0f, 0.0f, 1400.0f};
constexpr uint32_t kWhite = 0xFFFFFFFFu;

Matrix4 Product(const Matrix4& first, const Matrix4& then) {
  Matrix4 result = first;
  return result.Multiply(then);
}

// (1 - cos(pi x / d)) / 2: from 0 to 1 with zero slope at both ends.
float HalfCosine(float x, float d) { return (1.0f - std::cos(x / d * 180.0f * kDegreesToRadians)) / 2.0f; }

// A layer image of W x H texels is a quad of 2W x 2H units about its origin.
void DrawLayer(const ZoomLayer& layer, const Matrix4& model, const CCamera& camera) {
  gfx::Effect* program = GetShader(ShaderId::FlatShaded);
  CTexture* texture = GetTexture(layer.textureId);
  if (!program || !texture) return;
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  const VertexPosColTex quad[4] = {
      {{-w, h, 0.0f}, kWhite, 0.0f, 0.0f},
      {{w, h, 0.0f}, kWhite, 1.0f, 0.0f},
      {{-w, -h, 0.0f}, kWhite, 0.0f, 1.0f},
      {{w, -h, 0.0f}, kWhite, 1.0f, 1.0f},
  };
  program->SetMatrix("g_mModel", model);
  program->SetMatrix("g_mProj", camera.GetProjection());
  program->SetMatrix("g_mView", camera.GetView());
  program->SetTexture("g_txScene", texture->texture);
  program->SetTechnique("RenderFlatShadedTextured");
  DrawUserPrimitives(program, PosColTex, gfx::PrimitiveType::TriangleStrip, 2, quad);
}

}  // namespace

Matrix4 LayerMatrix(const ZoomLayer& layer) {
  return Product(Product(Matrix4::MakeRotationZ(layer.angle * kDegreesToRadians),
                         Matrix4::MakeUniformScaling(layer.scale)),
                 Matrix4::MakeTranslation(layer.position));
}

Matrix4 ZoomMatrix(const ZoomLayer& current, const ZoomLayer& next, float scaleProgress, float moveProgress) {
  const float d = current.duration;
  // The scale runs from 1 to the inverse of the next layer's.
  const float sigma = 1.0f + scaleProgress * (1.0f / next.scale - 1.0f) / d;
  // The turn, in degrees, from none to the next layer's turn undone.
  const float phi = -next.angle * moveProgress / d;
  // The pan toward the next layer's centre, seen in the turned frame.
  const Vector3 pan = Scale(Negate(next.position), moveProgress / d);
  const Vector3 turnedPan = Matrix4::MakeRotationZ(-phi * kDegreesToRadians).TransformByRows(pan);
  return Product(Product(Matrix4::MakeRotationZ(phi * kDegreesToRadians), Matrix4::MakeTranslation(turnedPan)),
                 Matrix4::MakeUniformScaling(sigma));
}

CZoomText::CZoomText() {
  zoomTextStarted = true;
  EnterStage(0);
}

void CZoomText::EnterStage(uint32_t n) {
  stage = n;
  holdClock = scaleClock = moveClock = 0.0f;
}

void CZoomText::AdvanceClocks(float dt, const ZoomLayer& current) {
  const float d = current.duration;
  // The frame that ends the hold does not move the zoom yet.
  if (current.hold > holdClock) {
    holdClock = holdClock + dt;
  } else if (scaleClock < d || moveClock < d) {
    scaleClock = std::min(scaleClock + kScaleClockRate * dt, d);
    moveClock = std::min(moveClock + dt, d);
  }
}

void CZoomText::Render() {
  const float dt = GetScaledDelta();
  const ZoomLayer& current = ZoomLayers[stage];
  const float d = current.duration;
  AdvanceClocks(dt, current);
  // Both curves rise from 0 to the duration with zero slope at both ends;
  // the scale's higher power holds its change back until late.
  const float move = HalfCosine(moveClock, d);
  const float scale = HalfCosine(scaleClock, d);
  const float move2 = move * move, scale2 = scale * scale, scale4 = scale2 * scale2;
  moveProgress = d * (move2 * move2);
  scaleProgress = d * (scale4 * scale4);
  // Looking at the origin from 1400 units along +Z, whatever other scenes
  // did to the camera.
  if (CCamera* camera = GetCurrentCamera()) {
    camera->SetTarget(Vector3::Zero, Vector3::UnitY);
    camera->SetPosition(kCameraEye);
  }
  // No depth test: later layers lie over earlier ones, blended by the
  // images' alpha. The clear hides everything drawn before in this frame.
  gfx::Device* device = GetDevice();
  device->SetRenderState(gfx::RenderState::ZEnable, false);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, false);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
  DeviceClearColor(current.clearColour);
  DrawLayers(current);
  // The next stage starts from the identity, which draws its first layer
  // exactly as this finished zoom did.
  if (scaleClock >= d && moveClock >= d && stage < LastZoomStage) EnterStage(stage + 1);
}

void CZoomText::DrawLayers(const ZoomLayer& current) {
  const CCamera* camera = GetCurrentCamera();
  if (!camera) return;
  // Only layers that exist and have an image are drawn, and only their
  // matrices are built: the last stages would otherwise read past the table.
  // The last stage has no image, so a drawn layer always has a next record.
  int32_t last = -1;
  for (uint32_t layer = stage; layer <= std::min(stage + 2, LastZoomStage); ++layer) {
    if (ZoomLayers[layer].textureId != kNoLayerImage) last = static_cast<int32_t>(layer);
  }
  if (last < 0) return;
  Matrix4 model = ZoomMatrix(current, ZoomLayers[stage + 1], scaleProgress, moveProgress);
  for (uint32_t layer = stage; layer <= static_cast<uint32_t>(last); ++layer) {
    if (layer > stage) model = Product(LayerMatrix(ZoomLayers[layer]), model);
    if (ZoomLayers[layer].textureId != kNoLayerImage) DrawLayer(ZoomLayers[layer], model, *camera);
  }
}

DEFINE_EFFECT_CLASS(ZoomText, EffectClassId::ZoomText);
