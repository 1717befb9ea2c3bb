/*
 * Update ramps a single alpha up and later down, and Render tints the full-screen image with it.
 */
#include "effects/main_logo.h"

#include <algorithm>

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "effects/fade.h"
#include "render/draw2d.h"

void CMainLogo::Update(float dt) {
  CEffect::Update(dt);
  if (!ending) {
    alpha = std::min(alpha + dt * 256.0f, 255.0f);
  } else {
    alpha = std::max(alpha - dt * 512.0f, 0.0f);
    // The clamp lands on exactly 0, so this equality is met, at the latest after 255/512, about
    // half a second.
    if (alpha == 0.0f) GetDemo()->Retire(this);
  }
}

void CMainLogo::Render() {
  CTexture* texture = GetTexture(TextureId::SmallLogo);
  if (!texture) return;
  DrawTexturedQuad(texture, Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f), WhiteWithAlpha(AlphaByte(alpha)));
}

DEFINE_EFFECT_CLASS(MainLogo, EffectClassId::MainLogo);
