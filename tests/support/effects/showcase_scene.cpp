/*
 * Keeps one real-device showcase per process and lets callers pose, run and read it back. Get
 * makes the scene on first use, and its constructor ends in Reset, so a new scene and a reused one
 * start alike. From there Frame runs the sequencer with a chosen delta and presents, after which
 * ReadBackBuffer or ReadTarget fetches pixels. ReadTarget draws over the back buffer, so read that
 * first if both are wanted.
 */
#include "tests/support/effects/showcase_scene.h"

#include <cstdlib>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "assets/assets.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "core/timeline.h"
#include "effects/logo_3d.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/scene_targets.h"
#include "render/texture.h"
#include "tests/support/audio/audio_fixture.h"
#include "tests/support/core/isolated_registry.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace showcasetest {

namespace {

constexpr float kForever = 1e9f;

// Clears the picture to the scene's backdrop colour, when it has one.
class Backdrop : public CEffect {
 public:
  explicit Backdrop(const uint32_t& sceneColour) : colour(sceneColour) { SetDuration(kForever); }
  void Render() override {
    // The top byte is alpha: 0xFF203040 clears the picture, while any colour with alpha 0 leaves
    // it alone.
    if (colour >> 24) DeviceClearColor(colour);
  }

 private:
  // A reference to the scene's field, so SetBackdrop takes effect on the next frame without a new
  // effect. The scene must outlive this effect.
  const uint32_t& colour;
};

ShowcaseScene* made = nullptr;
// Remembers a failed start, so later calls give the error at once instead of trying the display
// again.
bool failed = false;

}  // namespace

ShowcaseScene* ShowcaseScene::Get(uint32_t w, uint32_t h, std::string* error) {
  if (!made && !failed) {
    FixedStepRun::UseFixedStep();
    InitSound();
    DisplaySettings settings;
    settings.width = static_cast<float>(w);
    settings.height = static_cast<float>(h);
    if (DisplayStartUpHeadless(settings)) {
      made = new ShowcaseScene(w, h);
      // Registered after the scene is built, so it runs at exit before the destruction of statics
      // that were complete by then.
      std::atexit([] { delete made; });
    } else {
      failed = true;
    }
  }
  if (!made) {
    if (error) *error = "no headless display";
    return nullptr;
  }
  // After a 640 x 360 scene, asking for 1280 x 720 gives null and the reason; the first scene
  // stays usable.
  if (made->width != w || made->height != h) {
    if (error) *error = "the scene was made at another size: one size per process";
    return nullptr;
  }
  return made;
}

ShowcaseScene::ShowcaseScene(uint32_t w, uint32_t h) : width(w), height(h) {
  {
    IsolatedRegistry noLoadingScreen;
    demo = std::make_unique<CDemo>();
  }
  InitRenderer();
  float progress = 0.0f;
  while (!PreloadStep(progress)) {
  }
  music = test_audio::ReadAudioFixture("two_tones.mp3");
  copy = GetDevice()->CreateEffect(gfxtest::kCopyEffect, "copy");
  quadLayout = GetDevice()->CreateVertexDeclaration(kQuadElements);
  Reset();
}

// Whatever was made on the device is released before DisplayTeardown. Left to the member
// destructors, copy and quadLayout would go only after the display had.
ShowcaseScene::~ShowcaseScene() {
  copy.reset();
  quadLayout.reset();
  ReleaseAssets();
  demo.reset();
  ShutdownRenderer();
  DisplayTeardown();
}

void ShowcaseScene::Reset() {
  // Deletes the effects directly instead of retiring them, then empties both lists so that no
  // later frame meets a freed pointer.
  for (CEffect* effect : demo->active) delete effect;
  demo->active.clear();
  demo->retired.clear();
  StopMusic(demo->music);
  CloseMusic(demo->music);
  // Nulled so the next Reset or PlayMusicAt does not stop and close the same handle again.
  demo->music = nullptr;
  // Past the last row, so the timeline starts nothing.
  demo->timelineIndex = TimelineRowCount;
  demo->rgbSplitOn = false;
  demo->rgbSplitAmount = 0.0f;
  SetWireframeOverlay(false);
  backdrop = 0;
  // Added ahead of the showcase, because its clear would wipe out anything drawn earlier.
  demo->AddEffect(new Backdrop(backdrop));
  showcase = static_cast<C3DLogo*>(CreateEffect(EffectClassId::Logo3D, kForever));
  demo->AddEffect(showcase);
  demo->camera->SetPosition(Vector3(0.0f, 0.0f, kCameraDistance));
  demo->camera->SetTarget(Vector3::Zero, Vector3::UnitY);
}

// Reopens the track each time, so seconds counts from its start: asking for 0.3 twice lands on the
// same spot, not on 0.6.
void ShowcaseScene::PlayMusicAt(double seconds) {
  StopMusic(demo->music);
  CloseMusic(demo->music);
  demo->music = OpenMusicFromMemory(music.data(), static_cast<int32_t>(music.size()));
  PlayMusic(demo->music);
  AdvanceMusicClock(seconds);
}

void ShowcaseScene::Frame(float dt) {
  frameDelta = dt;
  demo->RunFrame();
  DevicePresent();
}

std::vector<uint8_t> ShowcaseScene::ReadBackBuffer() {
  std::vector<uint8_t> rgba;
  DeviceReadBackBuffer(rgba);
  return rgba;
}

std::vector<uint8_t> ShowcaseScene::ReadTarget(const CTexture* read) {
  gfx::Device& device = *GetDevice();
  // With blending, alpha test and depth off, each texel replaces the pixel under it, alpha
  // included.
  device.SetRenderState(gfx::RenderState::AlphaBlendEnable, false);
  device.SetRenderState(gfx::RenderState::AlphaTestEnable, false);
  device.SetRenderState(gfx::RenderState::ZEnable, false);
  const CTexture& target = read ? *read : *GetSceneColourTarget();
  const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
  // The half-pixel shift puts texel centres on pixel centres: a 1280-wide target spans -0.5 to
  // 1279.5, so pixel 0 samples u = 0.5 / 1280.
  gfxtest::DrawCopy(device, *copy, quadLayout, target.texture, -0.5f, -0.5f, w - 0.5f, h - 0.5f, 0, 0, 1, 1);
  // Unbinds the target, so it is not still a texture input when a later frame draws into it.
  copy->SetTexture("g_txSrcColor", nullptr);
  return ReadBackBuffer();
}

// Multiplies a row vector by view, then projection, and divides by w, so the point must lie in
// front of the camera. y is flipped because rows count downwards: at 1280 x 720 the origin, which
// the camera looks at, lands on (640, 360).
Vector2 ShowcaseScene::Project(const Vector3& world) const {
  Matrix4 m = demo->camera->GetView();
  m.Multiply(demo->camera->GetProjection());
  const float v[4] = {world.x, world.y, world.z, 1.0f};
  float clip[4] = {};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) clip[c] += v[r] * m.m[r][c];
  const float x = clip[0] / clip[3], y = clip[1] / clip[3];
  return Vector2((x + 1.0f) * 0.5f * static_cast<float>(width), (1.0f - y) * 0.5f * static_cast<float>(height));
}

}  // namespace showcasetest
