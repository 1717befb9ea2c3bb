#pragma once
#include <cstdint>
#include <optional>

#include "core/effect.h"
#include "data/resource_ids.h"
#include "render/math.h"

// One information panel at a fixed place on the screen, drawn over the
// finished picture: wiped in from left to right, held, and wiped out from
// right to left when its time is up. Each panel of a run shows the next of
// the five panel images, in the order the panels are made.
class CInfoText : public CEffect {
 public:
  static constexpr int32_t kPanelCount = 5;

  CInfoText();
  // Jumps to full opacity, whatever the wipe-in had reached; the outro
  // retires the panel.
  void OnExpire() override;
  void Update(float dt) override;
  void Render() override;
  bool DrawnAfterSplit() const override { return true; }

  // None for a panel beyond the five of a run, which shows nothing.
  std::optional<TextureId> panelId;
  // 0 -> 1 brings in the left edge, 2 -> 3 the right one; set to 3 on
  // expiry and counted down to below -1.
  float fade = 0.0f;
  Vector2 panelPosition{0.0f, 0.0f};  // top-left, virtual units
};

// Panels made so far in this run; never reset.
extern int32_t infoTextCount;

inline constexpr TextureId infoPanelImages[CInfoText::kPanelCount] = {
    TextureId::InfoText00, TextureId::InfoText01, TextureId::InfoText02, TextureId::InfoText03, TextureId::InfoText04,
};
inline constexpr Vector2 infoPanelPositions[CInfoText::kPanelCount] = {
    {50.0f, 50.0f}, {718.0f, 542.0f}, {50.0f, 50.0f}, {718.0f, 202.0f}, {384.0f, 50.0f},
};
