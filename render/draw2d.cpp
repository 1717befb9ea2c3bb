/*
 * Turns rectangles into four-vertex triangle strips and draws them. Most calls snap virtual-screen
 * units to pixels, build the vertices and use the shared 2D program, with one technique for plain
 * colour and another for textures. The single-colour calls repeat their colour for the four
 * corners. Sprites are turned about their centre before drawing, and the post-process quad brings
 * its own effect and takes target pixels unsnapped.
 */
#include "render/draw2d.h"

#include <cmath>

#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"
#include "render/device_context.h"
#include "render/passes.h"
#include "render/texture.h"
#include "platform/base/vertex_types.h"

namespace {

// Virtual-screen units to whole pixels of the picture, toward zero.
float SnapX(float x) { return std::trunc(x * virtualScaleX); }
// At a scale of 1.5, 3 becomes 4.5 and then 4, while -3 becomes -4.
float SnapY(float y) { return std::trunc(y * virtualScaleY); }

// The textured operations share their program set-up.
void DrawTexturedStrip(const CTexture& texture, const VertexPosTColTex (&vertices)[4], const Matrix4& orthoMatrix) {
  gfx::Effect* effect = shared2DProgram.get();
  // Checked before any state is set, so a missing program leaves the device as it was.
  if (!effect) return;
  Set2DDrawStates();
  effect->SetTechnique("PosColTex2D");
  effect->SetTexture("g_Texture", texture.texture);
  effect->SetMatrix("g_OrthogonalMatrix", orthoMatrix);
  DrawUserPrimitives(effect, PosTColTex, gfx::PrimitiveType::TriangleStrip, 2, vertices);
}

}  // namespace

// Nothing puts these states back afterwards, so a later draw that needs depth writes or culling
// has to set them itself.
void Set2DDrawStates() {
  gfx::Device* device = GetDevice();
  device->SetRenderState(gfx::RenderState::ZWriteEnable, false);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
}

void DrawQuad(const Vector2& position, const Vector2& size, uint32_t colour) {
  DrawQuadColours(position, size, colour, colour, colour, colour);
}

void DrawQuadColours(const Vector2& position, const Vector2& size, uint32_t c0, uint32_t c1, uint32_t c2,
                     uint32_t c3) {
  gfx::Effect* effect = shared2DProgram.get();
  if (!effect) return;
  // The size is snapped apart from the position, so a quad keeps its pixel width wherever it
  // stands. At a scale of 1.5, x 1 and width 1 give edges 1 and 2, though their sum would snap to
  // 3.
  const float x0 = SnapX(position.x), y0 = SnapY(position.y);
  // The far edges are the snapped corner plus the snapped size.
  const float x1 = x0 + SnapX(size.x), y1 = y0 + SnapY(size.y);
  // Strip order: the two triangles share the edge from top right to bottom left.
  const VertexPosTCol vertices[4] = {
      {{x0, y0, 0.0f, 1.0f}, c0},
      {{x1, y0, 0.0f, 1.0f}, c1},
      {{x0, y1, 0.0f, 1.0f}, c2},
      {{x1, y1, 0.0f, 1.0f}, c3},
  };
  Set2DDrawStates();
  effect->SetTechnique("PosCol2D");
  effect->SetMatrix("g_OrthogonalMatrix", GetOrthoMatrix());
  DrawUserPrimitives(effect, PosTCol, gfx::PrimitiveType::TriangleStrip, 2, vertices);
}

void DrawTexturedQuad(const CTexture* texture, const Vector2& position, const Vector2& size, uint32_t colour) {
  DrawTexturedQuadColours(texture, position, size, colour, colour, colour, colour);
}

void DrawTexturedQuadColours(const CTexture* texture, const Vector2& position, const Vector2& size, uint32_t c0,
                             uint32_t c1, uint32_t c2, uint32_t c3) {
  DrawTexturedQuadColours(GetOrthoMatrix(), texture, position, size, c0, c1, c2, c3);
}

void DrawTexturedQuadColours(const Matrix4& orthoMatrix, const CTexture* texture, const Vector2& position,
                             const Vector2& size, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
  if (!texture) return;
  // Half a pixel in, so each texel lands whole on one pixel.
  const float x0 = SnapX(position.x) + 0.5f, y0 = SnapY(position.y) + 0.5f;
  const float x1 = x0 + SnapX(size.x), y1 = y0 + SnapY(size.y);
  // This strip starts at the bottom left and goes up, so c0 to c3 name other corners than in
  // DrawQuadColours. Colours and texture coordinates must move together with their corner.
  const VertexPosTColTex vertices[4] = {
      {{x0, y1, 0.0f, 1.0f}, c0, 0.0f, 1.0f},
      {{x0, y0, 0.0f, 1.0f}, c1, 0.0f, 0.0f},
      {{x1, y1, 0.0f, 1.0f}, c2, 1.0f, 1.0f},
      {{x1, y0, 0.0f, 1.0f}, c3, 1.0f, 0.0f},
  };
  DrawTexturedStrip(*texture, vertices, orthoMatrix);
}

void DrawSprite(const CTexture* texture, const Vector2& position, const Vector2& size, float angle, uint32_t colour) {
  if (!texture) return;
  // The centre is snapped rather than a corner, so the pivot stays put as the angle changes. At
  // scale 1 and angle 0, position 10 and size 5 give centre 12 and edges 12 - 2.5 + 0.5 = 10 and
  // 15.
  const float cx = SnapX(position.x + 0.5f * size.x), cy = SnapY(position.y + 0.5f * size.y);
  const float ex = SnapX(size.x), ey = SnapY(size.y);
  const Vector2 offsets[4] = {{-ex / 2, -ey / 2}, {ex / 2, -ey / 2}, {-ex / 2, ey / 2}, {ex / 2, ey / 2}};
  // The texture goes on a quarter-turn clockwise: its top-left texel at the
  // rectangle's top-right corner.
  static constexpr float kUV[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
  VertexPosTColTex vertices[4];
  for (int i = 0; i < 4; ++i) {
    // Rotate turns +X toward +Y, which looks clockwise because y runs down the screen.
    const Vector2 p = Rotate(offsets[i], angle);
    vertices[i] = {{cx + p.x + 0.5f, cy + p.y + 0.5f, 0.0f, 1.0f}, colour, kUV[i][0], kUV[i][1]};
  }
  DrawTexturedStrip(*texture, vertices, GetOrthoMatrix());
}

void DrawPostProcessQuad(gfx::Effect* effect, const CTexture* texture, const Vector2& position, const Vector2& size) {
  if (!effect || !texture) return;
  // For the x of -1 that FrameComposer passes and a view 1280 wide, the edges fall at -0.5 and
  // 1279.5.
  const float left = position.x + 0.5f, top = position.y + 0.5f;
  const float right = position.x + size.x + 0.5f, bottom = position.y + size.y + 0.5f;
  const VertexPosTColTex vertices[4] = {
      {{left, bottom, 0.0f, 1.0f}, 0xFFFFFFFF, 0.0f, 1.0f},
      {{left, top, 0.0f, 1.0f}, 0xFFFFFFFF, 0.0f, 0.0f},
      {{right, bottom, 0.0f, 1.0f}, 0xFFFFFFFF, 1.0f, 1.0f},
      {{right, top, 0.0f, 1.0f}, 0xFFFFFFFF, 1.0f, 0.0f},
  };
  Set2DDrawStates();
  effect->SetTechnique("PostProcess");
  effect->SetTexture("g_txSrcColor", texture->texture);
  // One texel of the display mode; the pass has no vertex stage, so the
  // pixel positions are used as they stand.
  const Vector2& pixel = GetPixelSize();
  const float pixelRatio[2] = {pixel.x, pixel.y};
  effect->SetFloatArray("g_PixelRatio", pixelRatio, 2);
  DrawUserPrimitives(effect, PosTColTex, gfx::PrimitiveType::TriangleStrip, 2, vertices);
}
