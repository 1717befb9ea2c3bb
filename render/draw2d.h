#pragma once
#include <cstdint>

#include "render/math.h"

struct CTexture;
namespace gfx {
class Effect;
}

// Screen-space drawing. Positions and sizes are on the 1280 x 720 virtual
// screen (origin top-left, y down) and snap to whole pixels of the current
// target, except DrawPostProcessQuad, which takes target pixels. Colours are
// 0xAARRGGBB. Each call leaves depth writes off, culling off and blending on.
// A missing texture record or program draws nothing.

// The states every 2D drawing sets before its technique: depth writes off,
// culling off and blending on.
void Set2DDrawStates();

void DrawQuad(const Vector2& position, const Vector2& size, uint32_t colour);
// Corners: c0 top-left, c1 top-right, c2 bottom-left, c3 bottom-right.
void DrawQuadColours(const Vector2& position, const Vector2& size, uint32_t c0, uint32_t c1, uint32_t c2,
                     uint32_t c3);
void DrawTexturedQuad(const CTexture* texture, const Vector2& position, const Vector2& size, uint32_t colour);
// Corners: c0 bottom-left, c1 top-left, c2 bottom-right, c3 top-right.
void DrawTexturedQuadColours(const CTexture* texture, const Vector2& position, const Vector2& size, uint32_t c0,
                             uint32_t c1, uint32_t c2, uint32_t c3);
// The same through another orthographic matrix than the picture's, for a
// target other than the picture (see MakePictureInModeOrthoMatrix).
void DrawTexturedQuadColours(const Matrix4& orthoMatrix, const CTexture* texture, const Vector2& position,
                             const Vector2& size, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
// Turned about its centre, clockwise for positive angles; at angle 0 the
// texture lies a quarter-turn clockwise, at -pi/2 it is upright.
void DrawSprite(const CTexture* texture, const Vector2& position, const Vector2& size, float angle, uint32_t colour);
// One run of the effect's "PostProcess" technique over a rectangle of target
// pixels, reading the texture.
void DrawPostProcessQuad(gfx::Effect* effect, const CTexture* texture, const Vector2& position, const Vector2& size);
