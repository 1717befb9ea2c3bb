#pragma once
#include <cstdint>

#include "render/math.h"

// The six vertex layouts, all in stream 0; "T" marks a pre-transformed
// position (x, y in target pixels, z, w). Colours are 0xAARRGGBB.
enum VertexLayout : int32_t {
  PosCol = 0,
  PosTCol = 1,
  PosColNorm = 2,
  PosColTex = 3,
  PosTColTex = 4,
  PosColNormTex = 5,
};
inline constexpr int32_t VertexLayoutCount = 6;

// One struct per layout, laid out exactly as the layout describes it.
struct VertexPosCol {
  Vector3 position;
  uint32_t colour;
};
struct VertexPosTCol {
  Vector4 position;
  uint32_t colour;
};
struct VertexPosColNorm {
  Vector3 position;
  uint32_t colour;
  Vector3 normal;
};
struct VertexPosColTex {
  Vector3 position;
  uint32_t colour;
  float u, v;
};
struct VertexPosTColTex {
  Vector4 position;
  uint32_t colour;
  float u, v;
};
struct VertexPosColNormTex {
  Vector3 position;
  uint32_t colour;
  Vector3 normal;
  float u, v;
};
static_assert(sizeof(VertexPosCol) == 16);
static_assert(sizeof(VertexPosTCol) == 20);
static_assert(sizeof(VertexPosColNorm) == 28);
static_assert(sizeof(VertexPosColTex) == 24);
static_assert(sizeof(VertexPosTColTex) == 28);
static_assert(sizeof(VertexPosColNormTex) == 36);

// A vertex of the full-screen quads of the scene pass and the post chain,
// a layout of their own: a pre-transformed position in target pixels, the
// region of the source (set 0) and the whole target (set 1).
struct QuadVertex {
  Vector4 position;
  Vector2 tex0;
  Vector2 tex1;
};
static_assert(sizeof(QuadVertex) == 32);
