#include "effects/uk_logo.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "effects/fade.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/texture.h"

void CUKLogo::Update(float dt) {
  CEffect::Update(dt);
  if (!ending) {
    wobblePhase = wobblePhase + dt * 8.0f;
    // Decays by 1 - dt a frame; a frame of a second or more settles it.
    wobbleAmplitude = wobbleAmplitude + (0.0f - wobbleAmplitude) * std::min(dt, 1.0f);
    scale = 1.0f - std::cos(wobblePhase) * wobbleAmplitude;
  } else {
    rotation = rotation + dt * 4.0f;
    scale = scale + scale * 3.0f * dt;
    // An image that expired before its first intro frame has nothing to
    // grow from: it would stay, invisible, for ever and hold up the end.
    if (scale > 1000.0f || scale <= 0.0f) GetDemo()->Retire(this);
  }
}

void CUKLogo::Render() {
  CTexture* texture = GetTexture(TextureId::UKLogo);
  if (!texture) return;
  const float w = static_cast<float>(texture->width) * scale * 0.5f;
  const float h = static_cast<float>(texture->height) * scale * 0.5f;
  uint32_t colour = 0xFFFFFFFFu;
  if (ending) {
    // Fully transparent from scale 100 on.
    const float v = std::clamp((1.0f - std::sqrt(scale) * 0.1f) * 255.0f, 0.0f, 255.0f);
    colour = WhiteWithAlpha(AlphaByte(v));
  }
  const Vector2 position((VirtualWidth - w) * 0.5f, (VirtualHeight - h) * 0.5f);
  DrawSprite(texture, position, Vector2(w, h), rotation, colour);
}

DEFINE_EFFECT_CLASS(UKLogo, EffectClassId::UKLogo);
