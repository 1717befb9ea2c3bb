#pragma once
#include <cstdint>

#include "core/effect.h"
#include "data/resource_ids.h"
#include "render/math.h"

// One layer of the endless zoom: its image and where it sits inside the
// layer before it, and the timing and background of the stage that starts
// by showing it and ends zoomed into the next layer.
struct ZoomLayer {
  TextureId textureId;  // kNoLayerImage: never drawn
  float scale;        // uniform, inside the previous layer
  float angle;        // degrees about Z, inside the previous layer
  Vector3 position;   // offset inside the previous layer
  float hold;         // seconds the stage waits before its zoom
  float duration;     // the turn-and-pan curve's length; the scale curve takes a third longer
  uint32_t clearColour;
};

inline constexpr TextureId kNoLayerImage{};
inline constexpr uint32_t kZoomOrange = 0xFFFF7100u;
inline constexpr uint32_t kZoomWhite = 0xFFFFFFFFu;

// Layer 0 only times the first image's slide into place; layer 4 only times
// the last dive.
inline constexpr ZoomLayer ZoomLayers[] = {
    {kNoLayerImage, 0.5f, 0.0f, {0.0f, 0.0f, 0.0f}, 0.01f, 1.5f, kZoomOrange},
    {TextureId::LastScreen01, 1.0f, 0.0f, {0.0f, -1500.0f, 0.0f}, 6.25f, 3.0f, kZoomOrange},
    {TextureId::LastScreen02, 0.02f, -225.0f, {-610.0f, 50.0f, 0.0f}, 6.25f, 3.0f, kZoomWhite},
    {TextureId::LastScreen03, 0.015f, 225.0f, {660.0f, -190.0f, 0.0f}, 6.25f, 3.0f, kZoomOrange},
    {kNoLayerImage, 0.001f, 0.0f, {120.0f, 30.0f, 0.0f}, 2.0f, 3.0f, kZoomOrange},
};
inline constexpr uint32_t ZoomLayerCount = sizeof(ZoomLayers) / sizeof(ZoomLayers[0]);
inline constexpr uint32_t LastZoomStage = ZoomLayerCount - 1;
// The last stage zooms toward no further layer, so it must draw nothing.
static_assert(ZoomLayers[LastZoomStage].textureId == kNoLayerImage);

// Rotate, then scale, then move: the layer inside the previous one.
Matrix4 LayerMatrix(const ZoomLayer& layer);
// From the identity (no progress) to the inverse of the next layer's
// placement (both progresses at the current stage's duration), so that the
// next layer ends where the current one began.
Matrix4 ZoomMatrix(const ZoomLayer& current, const ZoomLayer& next, float scaleProgress, float moveProgress);

// The closing scene: an endless zoom through three large images, each placed
// small, turned and moved inside the previous one. Each stage holds on an
// image, then zooms, turns and pans until the next image fills the view as
// the previous one did. Its birth tells the strip to retire.
class CZoomText : public CEffect {
 public:
  CZoomText();
  // The clocks run here, once a frame, on the scaled frame delta.
  void Render() override;

  void EnterStage(uint32_t n);

  uint32_t stage = 0;  // layers stage .. stage + 2 are drawn
  float holdClock = 0.0f;
  float scaleClock = 0.0f;  // 0 .. duration
  float moveClock = 0.0f;   // 0 .. duration
  float scaleProgress = 0.0f;
  float moveProgress = 0.0f;

 private:
  void AdvanceClocks(float dt, const ZoomLayer& current);
  void DrawLayers(const ZoomLayer& current);
};
