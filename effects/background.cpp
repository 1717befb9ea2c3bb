#include "effects/background.h"

#include "assets/assets.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "effects/fade.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/texture.h"

namespace {

// The layer's alpha byte: it starts at `offset` on the reveal and reaches
// `scale` one unit later.
uint32_t LayerAlpha(float reveal, float offset, float scale) { return AlphaByte(Clamp01(reveal - offset) * scale); }

// Both corner pairs are anchored by their textures' own sizes.
void DrawBottomLeft(CTexture* texture, uint32_t alpha) {
  if (!texture) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  DrawTexturedQuad(texture, Vector2(0.0f, VirtualHeight - h), Vector2(w, h), WhiteWithAlpha(alpha));
}

void DrawTopRight(CTexture* texture, uint32_t alpha) {
  if (!texture) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  DrawTexturedQuad(texture, Vector2(VirtualWidth - w, 0.0f), Vector2(w, h), WhiteWithAlpha(alpha));
}

}  // namespace

void CBackground::Update(float dt) {
  CEffect::Update(dt);
  reveal = reveal + dt * 0.3f;
}

void CBackground::Render() {
  CTexture* top = GetTexture(TextureId::BackTop);
  CTexture* curve = GetTexture(TextureId::BackCurve);
  CTexture* stripes = GetTexture(TextureId::BackStripes);
  CTexture* cornerArrow = GetTexture(TextureId::CornerArrow);

  DrawBottomLeft(curve, LayerAlpha(reveal, 0.0f, 255.0f));
  DrawBottomLeft(stripes, LayerAlpha(reveal, 0.25f, 255.0f));
  DrawTopRight(top, LayerAlpha(reveal, 0.5f, 255.0f));
  // Transparent white at the top to half-transparent grey at the bottom.
  const uint32_t shade = (LayerAlpha(reveal, 0.5f, 128.0f) << 24) | 0x808080u;
  DrawQuadColours(Vector2(0.0f, 0.0f), Vector2(VirtualWidth, VirtualHeight), 0x00FFFFFFu, 0x00FFFFFFu, shade, shade);
  DrawTopRight(cornerArrow, LayerAlpha(reveal, 0.75f, 64.0f));
}

DEFINE_EFFECT_CLASS(Background, EffectClassId::Background);
