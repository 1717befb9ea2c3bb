#include "render/post_chain.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/gfx/effect.h"
#include "render/device_context.h"
#include "render/passes.h"
#include "render/scene_targets.h"

namespace {

// What every post target holds outside the region of its last pass.
constexpr uint32_t kClearColour = 0x00FFFFFF;

const std::shared_ptr<gfx::Texture>& TextureOf(const std::unique_ptr<CTexture>& target) {
  static const std::shared_ptr<gfx::Texture> none;
  return target ? target->texture : none;
}

// The pass's scale annotation on one axis, 1 without one.
float PassScale(const gfx::PassInfo* info, std::string_view axis) {
  return info ? info->FloatAnnotation(axis).value_or(1.0f) : 1.0f;
}

// A program whose only pass is a plain enlargement that brings the region
// of an earlier effect back to the whole targets: the presentation samples the smaller region
// itself with the same filter and gives the same bytes, which spares a
// full-size pass, a full clear of its target and a switch of target. Only
// the presentation may take its place (see ApplyPostEffect).
bool CanBeLeftOut(gfx::Effect* program) {
  const RendererState& r = GetRendererState();
  const gfx::PassInfo* info = program->GetPass("PostProcess", 0);
  if (r.firstPostEffect || !info || program->GetPass("PostProcess", 1) || !info->FloatAnnotation("fPlainEnlargement")) return false;
  return r.postScale.x * PassScale(info, "fScaleX") == 1.0f && r.postScale.y * PassScale(info, "fScaleY") == 1.0f;
}

void DrawPostEffect(gfx::Effect* program) {
  RendererState& r = GetRendererState();
  gfx::Device* device = GetDevice();
  // The quad's own layout, no culling, no blending: each pass replaces.
  device->SetVertexDeclaration(r.quadLayout);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, false);
  program->SetTechnique("PostProcess");
  // The first effect after a reset reads the scene itself.
  const std::unique_ptr<CTexture>& source =
      r.firstPostEffect ? r.sceneTargets[0] : r.postTargets[r.postCounter % 2];
  r.firstPostEffect = false;
  program->SetTexture("g_txSrcColor", TextureOf(source));
  // The scene's other targets, for effects that read depth or motion.
  program->SetTexture("g_txSrcNormal", TextureOf(r.sceneTargets[1]));
  program->SetTexture("g_txSrcPosition", TextureOf(r.sceneTargets[2]));
  program->SetTexture("g_txSrcVelocity", TextureOf(r.sceneTargets[3]));
  program->SetTexture("g_txSrcVelocityLast", TextureOf(r.velocityLast));
  program->SetTexture("g_txSceneColor", TextureOf(r.sceneTargets[0]));
  const Vector2& pixel = GetPixelSize();
  const float pixelRatio[2] = {pixel.x, pixel.y};
  program->SetFloatArray("g_PixelRatio", pixelRatio, 2);
  // Every pass renders into the other post target, shrinking or growing the
  // working region by its scale annotations.
  auto& q = r.postQuad;
  const auto preparePass = [&](uint32_t pass) {
    // Texture coordinates now cover the region the previous pass wrote.
    if (r.postScale.x != q[1].tex0.x) q[1].tex0.x = q[3].tex0.x = r.postScale.x;
    if (r.postScale.y != q[2].tex0.y) q[2].tex0.y = q[3].tex0.y = r.postScale.y;
    const gfx::PassInfo* info = program->GetPass("PostProcess", pass);
    const float sx = PassScale(info, "fScaleX"), sy = PassScale(info, "fScaleY");
    // The right and bottom edges scale about the top-left corner.
    if (sx != 1.0f) q[1].position.x = q[3].position.x = sx * (q[1].position.x + 0.5f) - 0.5f;
    if (sy != 1.0f) q[2].position.y = q[3].position.y = sy * (q[2].position.y + 0.5f) - 0.5f;
    r.postScale.x *= sx;
    r.postScale.y *= sy;
    // As if the whole destination were cleared (the blurs' edge taps read
    // the transparent white around the region): only the part an earlier
    // pass drew on can hold anything else.
    const size_t destination = (r.postCounter + 1) % 2;
    DeviceSetRenderTarget(r.postTargets[destination].get());
    PostExtent& drawn = r.postDrawn[destination];
    if (drawn.width > 0 && drawn.height > 0) DeviceClearTopLeft(kClearColour, drawn.width, drawn.height);
    drawn = {static_cast<uint32_t>(std::ceil(q[1].position.x + 0.5f)),
             static_cast<uint32_t>(std::ceil(q[2].position.y + 0.5f))};
  };
  RunPasses(program, preparePass, [&](uint32_t) {
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, q.data(), sizeof(QuadVertex));
  });
  r.postCounter += 1;
}

}  // namespace

void ResetPostChain() {
  RendererState& r = GetRendererState();
  r.savedTarget = GetDevice()->GetRenderTarget(0);
  r.postScale = {1.0f, 1.0f};
  r.postCounter = 0;
  r.firstPostEffect = true;
  r.leftOutEnlargement = nullptr;
  auto& q = r.postQuad;
  q[1].tex0.x = 1.0f;
  q[3].tex0.x = 1.0f;
  q[3].tex0.y = 1.0f;
  q[2].tex0.y = 1.0f;
  q[3].position.x = q[1].position.x = viewWidth - 0.5f;
  q[3].position.y = q[2].position.y = viewHeight - 0.5f;
}

void ApplyPostEffect(gfx::Effect* program) {
  RendererState& r = GetRendererState();
  if (!program) return;
  // An enlargement left out earlier is owed to whatever reads after it.
  if (gfx::Effect* owed = std::exchange(r.leftOutEnlargement, nullptr)) DrawPostEffect(owed);
  if (CanBeLeftOut(program)) {
    r.leftOutEnlargement = program;
    return;
  }
  DrawPostEffect(program);
}

void PresentPostResult() {
  RendererState& r = GetRendererState();
  gfx::Device* device = GetDevice();
  device->SetRenderTarget(0, r.savedTarget);
  r.savedTarget.reset();
  // Half a pixel down and right, unlike the post quad.
  if (!r.presentQuadBuilt) {
    const float w = viewWidth, h = viewHeight;
    r.presentQuad = {{
        {{0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{w + 0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.5f, h + 0.5f, 0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}},
        {{w + 0.5f, h + 0.5f, 0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},
    }};
    r.presentQuadBuilt = true;
  }
  // The region the last pass wrote, stretched over the whole picture by the
  // sampler in place of an enlargement left out; otherwise all of it.
  const Vector2 region = std::exchange(r.leftOutEnlargement, nullptr) ? r.postScale : Vector2(1.0f, 1.0f);
  auto& p = r.presentQuad;
  p[1].tex0.x = p[3].tex0.x = region.x;
  p[2].tex0.y = p[3].tex0.y = region.y;
  // Blended over what the target held.
  device->SetVertexDeclaration(r.quadLayout);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
  // The target the last effect wrote.
  if (gfx::Effect* shader = r.sceneShader.get()) {
    shader->SetTechnique("RenderNoLight");
    shader->SetTexture("g_txScene", TextureOf(r.postTargets[r.postCounter % 2]));
    DrawUserPrimitivesWithStride(shader, gfx::PrimitiveType::TriangleStrip, 2, r.presentQuad.data(),
                                 sizeof(QuadVertex));
  }
  // This frame's velocity is the next frame's previous one.
  if (r.velocityCaptured) std::swap(r.velocityLast, r.sceneTargets[3]);
  r.velocityCaptured = false;
}
