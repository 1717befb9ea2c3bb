#include "effects/info_text.h"

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "effects/fade.h"
#include "render/draw2d.h"
#include "render/texture.h"
#include "render/view.h"

int32_t infoTextCount = 0;

namespace {

constexpr float kExpiredFade = 3.0f;
constexpr float kOutroRate = 2.0f;
constexpr float kRetireBelow = -1.0f;
constexpr float kRightEdgeOffset = 2.0f;

}  // namespace

CInfoText::CInfoText() {
  // Only five panel images exist: a panel beyond them shows nothing but still
  // lives out its time.
  if (infoTextCount >= 0 && infoTextCount < kPanelCount) {
    panelPosition = infoPanelPositions[infoTextCount];
    panelId = infoPanelImages[infoTextCount];
  }
  infoTextCount += 1;
}

void CInfoText::OnExpire() { fade = kExpiredFade; }

void CInfoText::Update(float dt) {
  CEffect::Update(dt);
  // No upper limit: it keeps growing while the panel holds.
  if (!ending) fade = fade + dt;
  // The outro runs already in the frame of expiry, right after OnExpire.
  if (ending) {
    fade = fade - kOutroRate * dt;
    if (fade < kRetireBelow) GetDemo()->Retire(this);
  }
}

void CInfoText::Render() {
  CTexture* texture = panelId ? GetTexture(*panelId) : nullptr;
  if (!texture) return;
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  // Each edge's alpha; the panel's is interpolated between them.
  const uint32_t left = WhiteWithAlpha(AlphaByte(Clamp01(fade) * 255.0f));
  const uint32_t right = WhiteWithAlpha(AlphaByte(Clamp01(fade - kRightEdgeOffset) * 255.0f));
  // On the back buffer, in the picture's rectangle: a letterboxed
  // picture shows the panel as one that fills its mode does, moved down by
  // the band. Corners: bottom-left, top-left, bottom-right, top-right.
  DrawTexturedQuadColours(MakePictureInModeOrthoMatrix(viewWidth, viewHeight, modeHeight), texture, panelPosition,
                          Vector2(w, h), left, left, right, right);
}

DEFINE_EFFECT_CLASS(InfoText, EffectClassId::InfoText);
