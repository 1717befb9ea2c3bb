#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/effect.h"
#include "effects/arrow.h"

struct CTexture;
namespace gfx {
class Effect;
}

// The first thing on screen: preloads one asset per frame behind a progress
// bar, then starts the music and sweeps a white wipe across the screen while
// its sixteen arrows grow, and retires itself once the wipe covers it all.
// Never expires by time; finishing the preload counts as its expiry.
class CLoading : public CEffect {
 public:
  static constexpr size_t kArrowCount = 16;

  CLoading();
  ~CLoading() override;
  void OnExpire() override;
  void Update(float dt) override;
  void Render() override;

  // Its own 2D program and bar texture: the caches are still empty when the
  // loading screen is built.
  std::shared_ptr<gfx::Effect> program2D;
  std::unique_ptr<CTexture> barTexture;
  // Owned here; they become children only once loading is done.
  std::array<std::unique_ptr<CArrow>, kArrowCount> arrows;
  float wipeX;            // tip of the wipe, virtual units
  float progress = 0.0f;  // fraction of the asset table loaded
  // Compiled before the first frame to build their draw combinations; held
  // until the preload has made its own.
  std::vector<std::shared_ptr<gfx::Effect>> effectsWarmedUp;

 private:
  void DrawBar();
  void DrawWipe();
};

// The frames the loading screen is on in a run stepped `step` seconds a
// frame; the next frame is the timeline's first.
long LoadingFrames(float step);
// The frames before the one that finds every asset in and starts the music,
// whatever the step: that frame's number.
long PreloadFrames();
