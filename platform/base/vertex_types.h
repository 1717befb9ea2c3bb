#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/vectors.h"
#include "platform/base/vertex_element.h"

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

// The element table of each struct, as the device is told it.
inline constexpr gfx::VertexElement kPosColElements[] = {
    {offsetof(VertexPosCol, position), gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
    {offsetof(VertexPosCol, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0}};
inline constexpr gfx::VertexElement kPosTColElements[] = {
    {offsetof(VertexPosTCol, position), gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {offsetof(VertexPosTCol, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0}};
inline constexpr gfx::VertexElement kPosColNormElements[] = {
    {offsetof(VertexPosColNorm, position), gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
    {offsetof(VertexPosColNorm, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {offsetof(VertexPosColNorm, normal), gfx::VertexType::Float3, gfx::VertexUsage::Normal, 0}};
inline constexpr gfx::VertexElement kPosColTexElements[] = {
    {offsetof(VertexPosColTex, position), gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
    {offsetof(VertexPosColTex, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {offsetof(VertexPosColTex, u), gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0}};
inline constexpr gfx::VertexElement kPosTColTexElements[] = {
    {offsetof(VertexPosTColTex, position), gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {offsetof(VertexPosTColTex, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {offsetof(VertexPosTColTex, u), gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0}};
inline constexpr gfx::VertexElement kPosColNormTexElements[] = {
    {offsetof(VertexPosColNormTex, position), gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
    {offsetof(VertexPosColNormTex, colour), gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {offsetof(VertexPosColNormTex, normal), gfx::VertexType::Float3, gfx::VertexUsage::Normal, 0},
    {offsetof(VertexPosColNormTex, u), gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0}};
// Indexed by VertexLayout.
inline constexpr std::span<const gfx::VertexElement> kVertexLayoutElements[VertexLayoutCount] = {
    kPosColElements,    kPosTColElements,    kPosColNormElements,
    kPosColTexElements, kPosTColTexElements, kPosColNormTexElements};
inline constexpr gfx::VertexElement kQuadElements[] = {
    {offsetof(QuadVertex, position), gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {offsetof(QuadVertex, tex0), gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0},
    {offsetof(QuadVertex, tex1), gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 1}};
