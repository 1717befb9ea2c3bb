#include "effects/logo_3d.h"

#include <cmath>

#include "assets/assets.h"
#include "assets/sync_table.h"
#include "core/effect_class.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"
#include "render/post_chain.h"
#include "render/scene_targets.h"
#include "render/texture.h"

const LogoObjectKind logoObjectKinds[LogoObjectKindCount] = {
    {MeshId::WinLogo, TextureId::WinLogoAO, false, 0.0f, 0.0f},
    {MeshId::AmigaLogo, TextureId::AmigaLogoAO, false, 0.0f, 0.0f},
    {MeshId::AtariLogo, TextureId::AtariLogoAO, false, 0.0f, 0.0f},
    {MeshId::CommodoreLogo, TextureId::CommodoreLogoAO, false, 0.0f, 0.0f},
    {MeshId::SinclairLogo, TextureId::SinclairLogoAO, false, 0.0f, 0.0f},
    {MeshId::ItemKelvane, TextureId::ItemKelvaneAO, false, 0.0f, 0.0f},
    {MeshId::Chip1, TextureId::Chip1AO, true, 0.0f, 0.0f},
    {MeshId::Xwing, TextureId::XwingAO, true, 270.0f, 0.0f},
    {MeshId::Disc35, TextureId::Disc35AO, true, 0.0f, 0.0f},
    {MeshId::Ram, TextureId::RamAO, true, 0.0f, 0.0f},
    {MeshId::Keys, TextureId::KeysAO, true, 20.0f, 90.0f},
    {MeshId::Monitor, TextureId::MonitorAO, true, 20.0f, 90.0f},
    {MeshId::SpaceInvader, TextureId::SpaceInvaderAO, false, 0.0f, 0.0f},
};

std::list<LogoObject> logoObjects;
bool wireframeOverlay = false;

void AddLogoObject(int32_t kind, const Vector3& position) {
  // The kind indexes the table at every draw.
  if (kind < 0 || kind >= LogoObjectKindCount) return;
  logoObjects.push_back({kind, position, LogoObjectLife});
}

void SetWireframeOverlay(bool on) { wireframeOverlay = on; }

namespace {

// The bloom, in the order it runs.
constexpr ShaderId kBloomPrograms[] = {ShaderId::PPColorDownFilter4, ShaderId::PPColorBrightPass,
                                       ShaderId::PPColorBlurV, ShaderId::PPColorBlurH, ShaderId::PPColorUpFilter4};
// The scene's clear colour: white with zero alpha, so where no object is the
// bloom blends nothing in and the final quad's alpha test drops the pixel.
constexpr uint32_t kClearColour = 0x00FFFFFF;
constexpr float kDegrees = 0.017453292f;
constexpr float kModelScale = 0.01f;
// The sharp picture laid over the bloom reaches 64 units past the top and
// left edges of the screen, so it is anchored at the bottom-right corner.
constexpr float kOverscan = 64.0f;

Matrix4 ObjectWorld(const LogoObject& object, const LogoObjectKind& kind) {
  const float ax = kind.tiltDegrees * kDegrees + std::sin(object.life * 0.1f) * 0.31415927f;
  const float ay = kind.spins ? kind.turnDegrees * kDegrees + object.life * 2.0f
                              : std::sin(object.life) * 0.62831855f + kind.turnDegrees * kDegrees;
  // Scaled, turned about x, then about y, then moved.
  Matrix4 m = Matrix4::Identity;
  m.Multiply(Matrix4::MakeScaling(kModelScale, kModelScale, kModelScale));
  m.Multiply(Matrix4::MakeRotationX(ax));
  m.Multiply(Matrix4::MakeRotationY(ay));
  m.Multiply(Matrix4::MakeTranslation(object.position));
  return m;
}

// An object whose mesh or map did not load is left out.
void DrawObject(gfx::Effect* program, const LogoObject& object) {
  const LogoObjectKind& kind = logoObjectKinds[object.kind];
  const CMesh* mesh = GetMesh(kind.meshId);
  const CTexture* texture = GetTexture(kind.textureId);
  if (!mesh || !texture) return;
  program->SetTexture("g_txScene", texture->texture);
  DrawMesh(program, mesh, ObjectWorld(object, kind));
}

}  // namespace

C3DLogo::C3DLogo() { logoObjects.clear(); }

void C3DLogo::Update(float dt) {
  CEffect::Update(dt);
  for (auto it = logoObjects.begin(); it != logoObjects.end();) {
    it->life = it->life - dt;
    // Exactly 0 is still shown once more.
    it = it->life < 0.0f ? logoObjects.erase(it) : std::next(it);
  }
}

void C3DLogo::Render() {
  gfx::Device* device = GetDevice();
  gfx::Effect* program = GetShader(ShaderId::Scene);

  device->SetRenderState(gfx::RenderState::ZEnable, true);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, false);
  SetVertexLayout(PosColNormTex);

  // The objects' program writes colour only.
  BeginSceneCapture(kClearColour, SceneCapture::ColourOnly);

  // Without the program nothing can be drawn, but the chain and the final
  // quad still run, over an empty scene. Each object's draw sets the
  // camera's projection with its own matrices.
  if (program) {
    program->SetTechnique("RenderSceneOnePass");
    // The solid sweep, then the wireframe sweep while the overlay is on and
    // the music reaches the band; a strength past 1 is passed on as it is.
    program->SetFloat("g_fAlpha", 1.0f);
    for (const LogoObject& object : logoObjects) DrawObject(program, object);
    const float strength = GetSyncValue(SyncRow::ObjectWireframe);
    if (strength != 0.0f && wireframeOverlay) {
      program->SetFloat("g_fAlpha", 1.0f - strength);
      device->SetRenderState(gfx::RenderState::FillMode, gfx::Fill::Wireframe);
      for (const LogoObject& object : logoObjects) DrawObject(program, object);
    }
  }
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, true);
  device->SetRenderState(gfx::RenderState::FillMode, gfx::Fill::Solid);

  EndSceneCapture();
  ResetPostChain();
  // A program that did not load is a step the chain leaves out.
  for (ShaderId id : kBloomPrograms) ApplyPostEffect(GetShader(id));
  PresentPostResult();

  DrawTexturedQuad(GetSceneColourTarget(), Vector2(-kOverscan, -kOverscan),
                   Vector2(VirtualWidth + kOverscan, VirtualHeight + kOverscan), 0xFFFFFFFFu);
}

DEFINE_EFFECT_CLASS(3DLogo, EffectClassId::Logo3D);
