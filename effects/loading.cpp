#include "effects/loading.h"

#include <algorithm>

#include "assets/asset_loaders.h"
#include "assets/asset_table.h"
#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "data/resource_ids.h"
#include "effects/draw_warm_up.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/passes.h"
#include "render/texture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The wipe comes in from far right and stops with its body's left edge on
// the screen's left edge.
constexpr float kWipeStart = VirtualWidth * 4.0f;
constexpr float kWipeEnd = -VirtualHeight * 0.5f;
constexpr float kWipeSpeed = 2048.0f;  // virtual units per second

float WipeStep(float wipeX, float dt) { return std::max(wipeX - dt * kWipeSpeed, kWipeEnd); }

}  // namespace

CLoading::CLoading() : wipeX(kWipeStart) {
  program2D = LoadShaderProgram(ShaderId::TwoD, "Data\\2d.fx");
  barTexture = LoadTexture(TextureId::LoaderBar, "Data\\loaderbar.png");
  // Built in index order, so the arrows' shapes are the same on every run.
  for (std::unique_ptr<CArrow>& arrow : arrows) {
    arrow = std::make_unique<CArrow>();
    arrow->SetDuration(100000.0f);
  }
  effectsWarmedUp = WarmUpEveryEffect();
}

// The arrows, the bar and the program go with the loading screen: nothing
// refers to them once it is retired.
CLoading::~CLoading() = default;

void CLoading::OnExpire() {
  ending = true;
  effectsWarmedUp.clear();
  GetDemo()->StartMusic();
  for (std::unique_ptr<CArrow>& arrow : arrows) AddChild(arrow.get());
}

void CLoading::Update(float dt) {
  CEffect::Update(dt);
  if (!ending) {
    if (PreloadStep(progress)) OnExpire();
    // The time spent loading must never show up as motion, and the first
    // wipe frame sees only the time since this restart.
    FrameClock::Start();
  } else {
    wipeX = WipeStep(wipeX, dt);
    if (wipeX == kWipeEnd) {
      EndWarmUpDrawing();
      GetDemo()->Retire(this);
    }
  }
}

void CLoading::Render() {
  // Nothing of the loading screen is 3D: the camera is for its arrows,
  // which are drawn after it.
  if (CCamera* camera = GetCurrentCamera()) {
    camera->SetPosition(Vector3(-45.0f, 0.0f, 128.0f));
    camera->SetTarget(Vector3(-45.0f, 0.0f, 0.0f), Vector3::UnitY);
  }
  DeviceClearColor(0x00000000u);
  DrawBar();
  if (ending) DrawWipe();
}

void CLoading::DrawBar() {
  if (!barTexture) return;
  const float w = static_cast<float>(barTexture->width);
  const float h = static_cast<float>(barTexture->height);
  const float x0 = (VirtualWidth - w) * 0.5f;
  const float y0 = (VirtualHeight - h) * 0.5f;
  DrawTexturedQuad(barTexture.get(), Vector2(x0, y0), Vector2(w, h), kWhite);
  DrawQuad(Vector2(x0 + 38.0f, y0 + 51.0f), Vector2(progress * 440.0f, 30.0f), kWhite);
}

void CLoading::DrawWipe() {
  // A white triangle as high as the screen, pointing left, its tip at
  // (wipeX, 360), joined on its upright edge to the wipe's body.
  const float half = VirtualHeight * 0.5f;
  VertexPosTCol tip[3] = {
      {{wipeX, half, 0.0f, 1.0f}, kWhite},
      {{wipeX + half, 0.0f, 0.0f, 1.0f}, kWhite},
      {{wipeX + half, VirtualHeight, 0.0f, 1.0f}, kWhite},
  };
  for (VertexPosTCol& v : tip) {
    v.position.x *= virtualScaleX;
    v.position.y *= virtualScaleY;
  }
  if (program2D) {
    Set2DDrawStates();
    program2D->SetTechnique("PosCol2D");
    program2D->SetMatrix("g_OrthogonalMatrix", GetOrthoMatrix());
    DrawUserPrimitives(program2D.get(), PosTCol, gfx::PrimitiveType::TriangleStrip, 1, tip);
  }
  DrawQuad(Vector2(wipeX + half, 0.0f), Vector2(VirtualWidth, VirtualHeight), kWhite);
}

long PreloadFrames() { return MeshAssetCount + ShaderAssetCount + TextureAssetCount; }

long LoadingFrames(float step) {
  // A frame per asset, the one that finds them all in, then the wipe's.
  long frames = PreloadFrames() + 1;
  for (float x = kWipeStart; x != kWipeEnd; x = WipeStep(x, step)) ++frames;
  return frames;
}

DEFINE_EFFECT_CLASS(Loading, EffectClassId::Loading);
