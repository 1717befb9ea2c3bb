#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "render/math.h"
#include "render/texture.h"
#include "platform/base/vertex_types.h"

// Pixels from a target's top-left corner: a width and a height.
struct PostExtent {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The renderer: full-size off-screen targets into which a 3D scene is
// captured and through which the post chain runs. One instance.
struct RendererState {
  // 0 colour, 1 normal, 2 position, 3 velocity; 1 to 3 made by the first
  // capture of all four, until which they are empty.
  std::array<std::unique_ptr<CTexture>, 4> sceneTargets;
  // The post chain's ping-pong pair.
  std::array<std::unique_ptr<CTexture>, 2> postTargets;
  // The part of each post target that may hold anything but transparent
  // white: what the chain last drew on it, the whole target when it is new.
  std::array<PostExtent, 2> postDrawn{};
  // The previous frame's velocity; trades places with sceneTargets[3]
  // after each presentation that follows a capture of all four targets,
  // and is made with them.
  std::unique_ptr<CTexture> velocityLast;
  // Our own instance of the scene program, for the presentation pass.
  std::shared_ptr<gfx::Effect> sceneShader;
  std::shared_ptr<gfx::VertexDeclaration> quadLayout;
  // Vertices 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; the
  // post chain shrinks and restores it.
  std::array<QuadVertex, 4> postQuad{};
  // Render target 0 as it was before a capture or a post chain: held only
  // until the matching restore.
  std::shared_ptr<gfx::Surface> savedTarget;

  // Post chain (post_chain.h).
  // Fraction of the targets' width and height that holds the current result.
  Vector2 postScale{1.0f, 1.0f};
  // Effects applied since the last reset; its parity picks source and destination.
  uint32_t postCounter = 0;
  // Until the first effect after a reset, which reads the scene's colour.
  bool firstPostEffect = false;
  // The enlargement the presentation does itself unless another effect
  // follows it (post_chain.cpp); none after a reset.
  gfx::Effect* leftOutEnlargement = nullptr;
  std::array<QuadVertex, 4> presentQuad{};
  bool presentQuadBuilt = false;
  // Set by a capture of all four targets: the velocity the next
  // presentation passes on as the previous one.
  bool velocityCaptured = false;
};

RendererState& GetRendererState();

// After the display and the sequencer exist: the post quad, the scene
// program, the colour and post targets of the picture's size, the quad
// layout. The other four targets come with the first capture of all.
void InitRenderer();
// At exit, before the display goes. Empty entries are skipped; a later
// InitRenderer starts from scratch.
void ShutdownRenderer();

// Which scene targets a capture fills: a program that writes colour alone
// leaves the other three as they were, and nothing reads them afterwards.
enum class SceneCapture { ColourOnly, AllTargets };

// Remembers the current target, fills the chosen scene targets with the
// colour and the depth buffer with 1.0, and leaves the colour target bound.
void BeginSceneCapture(uint32_t clearColour, SceneCapture targets);
// Index 0..3; others, and a target not made yet, are ignored.
void SelectSceneTarget(int32_t index);
// Binds the target remembered by BeginSceneCapture again and lets it go.
void EndSceneCapture();
CTexture* GetSceneColourTarget();
