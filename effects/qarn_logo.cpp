#include "effects/qarn_logo.h"

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "effects/fade.h"
#include "render/draw2d.h"

// The three cards have consecutive ids.
CQarnLogo::CQarnLogo() : imageId(TextureId{IdNumber(TextureId::IntroScreen1) + instanceCount}) { instanceCount += 1; }

// A card whose time is up before it has fully come in shows at once in full.
void CQarnLogo::OnExpire() { fade = 2.0f; }

void CQarnLogo::Update(float dt) {
  CEffect::Update(dt);
  if (!ending) {
    fade = fade + dt * 0.5f;
  } else {
    // Out at twice the speed it came in, then a second of nothing.
    fade = fade - dt;
    if (fade < -1.0f) GetDemo()->Retire(this);
  }
}

void CQarnLogo::Render() {
  CTexture* texture = GetTexture(imageId);
  if (!texture) return;
  const uint32_t left = WhiteWithAlpha(AlphaByte(Clamp01(fade) * 255.0f));
  const uint32_t right = WhiteWithAlpha(AlphaByte(Clamp01(fade - 1.0f) * 255.0f));
  // Corners bottom-left, top-left, bottom-right, top-right: the alpha ramps
  // across the image from its left edge to its right edge.
  DrawTexturedQuadColours(texture, Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f), left, left, right, right);
}

DEFINE_EFFECT_CLASS(QarnLogo, EffectClassId::QarnLogo);
