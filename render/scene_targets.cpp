#include "render/scene_targets.h"

#include "data/resource_ids.h"
#include "render/device_context.h"
#include "render/render_target.h"

namespace {

RendererState renderer;

// Corners half a pixel up and left: each target texel lands on its pixel.
void BuildPostQuad(float w, float h) {
  renderer.postQuad = {{
      {{-0.5f, -0.5f, 0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
      {{w - 0.5f, -0.5f, 0.5f, 1.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}},
      {{-0.5f, h - 0.5f, 0.5f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}},
      {{w - 0.5f, h - 0.5f, 0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}},
  }};
}

std::unique_ptr<CTexture> CreatePictureTarget() {
  return CreateRenderTarget(static_cast<uint32_t>(viewWidth), static_cast<uint32_t>(viewHeight),
                            gfx::PixelFormat::A8R8G8B8);
}

// The normal, position and velocity targets and the previous velocity, on
// the first capture of all targets: a run whose programs write colour alone
// never fills them, and each would hold a picture's worth of memory.
void MakeMotionTargets() {
  if (renderer.velocityLast) return;
  for (size_t i = 1; i < renderer.sceneTargets.size(); ++i) renderer.sceneTargets[i] = CreatePictureTarget();
  renderer.velocityLast = CreatePictureTarget();
}

}  // namespace

RendererState& GetRendererState() { return renderer; }

void InitRenderer() {
  BuildPostQuad(viewWidth, viewHeight);
  renderer.sceneShader = LoadShaderProgram(ShaderId::Scene, "Data\\Scene.fx");
  renderer.sceneTargets[0] = CreatePictureTarget();
  for (auto& target : renderer.postTargets) target = CreatePictureTarget();
  // What a new target holds is not known.
  renderer.postDrawn.fill({static_cast<uint32_t>(viewWidth), static_cast<uint32_t>(viewHeight)});
  renderer.quadLayout = GetDevice()->CreateVertexDeclaration(kQuadElements);
}

void ShutdownRenderer() {
  renderer.sceneShader.reset();
  renderer.quadLayout.reset();
  renderer.velocityLast.reset();
  for (auto& target : renderer.postTargets) target.reset();
  for (auto& target : renderer.sceneTargets) target.reset();
  // The present quad has the size of the picture it was built for.
  renderer = RendererState{};
}

void BeginSceneCapture(uint32_t clearColour, SceneCapture targets) {
  gfx::Device* device = GetDevice();
  renderer.savedTarget = device->GetRenderTarget(0);
  // Every target shares the one depth buffer, so it is cleared once; each
  // other target cleared costs a switch of target and a pass over it.
  if (targets == SceneCapture::AllTargets) {
    MakeMotionTargets();
    for (int32_t i = 3; i > 0; --i) {
      SelectSceneTarget(i);
      DeviceClearColor(clearColour);
    }
    renderer.velocityCaptured = true;
  }
  SelectSceneTarget(0);
  device->Clear(gfx::kClearTarget | gfx::kClearDepth, clearColour, 1.0f);
}

void SelectSceneTarget(int32_t index) {
  if (index < 0 || index >= 4) return;
  DeviceSetRenderTarget(renderer.sceneTargets[static_cast<size_t>(index)].get());
}

void EndSceneCapture() {
  GetDevice()->SetRenderTarget(0, renderer.savedTarget);
  renderer.savedTarget.reset();
}

CTexture* GetSceneColourTarget() { return renderer.sceneTargets[0].get(); }
