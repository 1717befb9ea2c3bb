// The programs several scenes share: flat and textured unlit drawing, the
// bending text program, and the voxel slice program.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "tests/support/shaders/data_files.h"
#include "tests/support/shaders/program_fixture.h"

namespace shadertest {
namespace {

using gfxtest::kBackBufferHeight;
using gfxtest::kBackBufferWidth;
using gfx::PrimitiveType;

constexpr float W = kBackBufferWidth;
constexpr float H = kBackBufferHeight;

// Row-major, row vectors: translation in row 3.
struct Matrix {
  float m[16];
};
Matrix Translation(float x, float y, float z) { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}}; }
Matrix Scaling(float x, float y, float z) { return {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}}; }
const Matrix kIdentity = Scaling(1, 1, 1);

// Clip x of the centre of pixel column x: clip -1 is the centre of pixel 0.
float ClipX(uint32_t x) { return 2 * static_cast<float>(x) / W - 1; }

class SharedProgramsTest : public ProgramTest {
 protected:
  template <typename Vertex, size_t N>
  void DrawStrip(gfx::Effect& effect, const char* technique, std::span<const gfx::VertexElement> layout,
                 const Vertex (&strip)[N]) {
    Device().SetVertexDeclaration(Device().CreateVertexDeclaration(layout));
    ASSERT_TRUE(effect.SetTechnique(technique));
    uint32_t passes = 0;
    ASSERT_TRUE(effect.Begin(&passes));
    ASSERT_EQ(passes, 1u);
    effect.BeginPass(0);
    Device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, N - 2, strip, sizeof(Vertex));
    effect.EndPass();
    effect.End();
  }
};

TEST_F(SharedProgramsTest, FlatShadedTransformsModelViewProjKeepsColour) {
  std::shared_ptr<gfx::Effect> flat = LoadDataEffect(Device(), "FlatShaded.fx");
  ASSERT_NE(flat, nullptr);
  // Moved right, then halved, then moved left and up: the square -1..1
  // lands on clip x -0.5..0.5, y -0.25..0.75. Any other order lands elsewhere.
  flat->SetMatrix("g_mModel", Translation(0.5f, 0, 0).m);
  flat->SetMatrix("g_mView", Scaling(0.5f, 0.5f, 1).m);
  flat->SetMatrix("g_mProj", Translation(-0.25f, 0.25f, 0).m);
  const uint32_t red = 0x80FF0000;
  const VertexPosCol square[4] = {{-1, 1, 0.5f, red}, {1, 1, 0.5f, red}, {-1, -1, 0.5f, red}, {1, -1, 0.5f, red}};
  DrawStrip(*flat, "RenderFlatShaded", kPosColElements, square);

  // Clip x -0.5..0.5 is pixel centres 16..48, clip y 0.75..-0.25 rows 4..20.
  const std::vector<uint8_t> rgba = Read();
  for (uint32_t y = 0; y < kBackBufferHeight; ++y)
    for (uint32_t x = 0; x < kBackBufferWidth; ++x) {
      const bool inside = x >= 16 && x < 48 && y >= 4 && y < 20;
      ASSERT_EQ(Pixel(rgba, x, y), inside ? red : 0u) << "pixel " << x << ", " << y;
    }
}

struct TexturedCase {
  uint32_t colour;
  Colour factor;
};

TEST_F(SharedProgramsTest, FlatShadedTexturedTimesClampedSample) {
  std::shared_ptr<gfx::Effect> flat = LoadDataEffect(Device(), "FlatShaded.fx");
  ASSERT_NE(flat, nullptr);
  for (const char* m : {"g_mModel", "g_mView", "g_mProj"}) flat->SetMatrix(m, kIdentity.m);
  const gfx::ImageData image = gfxtest::PatternImage(4, 2, 41);
  const CpuTexture reference(image);
  flat->SetTexture("g_txScene", Device().CreateTexture(image));

  const TexturedCase cases[] = {{0xFFFFFFFF, {1, 1, 1, 1}}, {0x80FF8040, {1, 0x80 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f}}};
  for (const TexturedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    // The whole target, with texture coordinates from -1 to 2: a third of
    // it on each side lies outside the texture and shows its edge texels.
    const VertexPosColTex quad[4] = {{-1, 1, 0.5f, c.colour, -1, -1},
                                     {1, 1, 0.5f, c.colour, 2, -1},
                                     {-1, -1, 0.5f, c.colour, -1, 2},
                                     {1, -1, 0.5f, c.colour, 2, 2}};
    Device().Clear(gfx::kClearTarget, 0, 1.0f);
    DrawStrip(*flat, "RenderFlatShadedTextured", kPosColTexElements, quad);
    ExpectPixels(kWholeTarget, [&](const PixelCoords& p) {
      const float u = -1 + 3 * (ClipX(p.x) + 1) / 2;
      const float v = -1 + 3 * static_cast<float>(p.y) / H;
      return reference.Sample(u, v, Filter::Linear, Address::Clamp) * c.factor;
    });
  }
}

// --- Text.fx ---

struct TextVertex {
  float x, y, z;
  float nx, ny, nz;
};
constexpr gfx::VertexElement kTextElements[] = {{0, gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
                                                {12, gfx::VertexType::Float3, gfx::VertexUsage::Normal, 0}};

// Where a world-space point along the line of text ends up in view space
// (the view is the identity here).
struct BendCase {
  float worldX;
  float x, y, z;
};

// Two pixels per unit; the measured point sits at the centre of the target.
constexpr float kPixelsPerUnit = 2;

class TextProgramTest : public SharedProgramsTest {
 protected:
  void SetUp() override {
    SharedProgramsTest::SetUp();
    text = LoadDataEffect(Device(), "Text.fx");
    ASSERT_NE(text, nullptr);
    // The world matrix moves the text 64 right: the bend works on world x.
    text->SetMatrix("g_mModel", Translation(64, 0, 0).m);
    text->SetMatrix("g_mView", kIdentity.m);
    // A quarter turn about z: normals are turned by it, not bent.
    const float turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    text->SetMatrix("g_mModelView", turn);
    text->SetFloat("g_fFocalPlaneLength", 1000);
  }

  // Draws a small square around world point (worldX, 0, 0) lying in the
  // plane of view x and one other view axis (1 = y, 2 = z), looked at
  // through a projection that centres `expected` on the target; gives the
  // measured offset from `expected` along x and that axis, in units, or
  // none when nothing was drawn.
  std::optional<std::pair<float, float>> Measure(float worldX, int axis, float ex, float eOther) {
    float projection[16] = {};
    projection[0] = kPixelsPerUnit * 2 / W;
    projection[(axis == 1 ? 4 : 8) + 1] = kPixelsPerUnit * 2 / H;
    projection[12] = -ex * kPixelsPerUnit * 2 / W;
    projection[13] = -eOther * kPixelsPerUnit * 2 / H;
    projection[14] = 0.5f;
    projection[15] = 1;
    text->SetMatrix("g_mProj", projection);
    const float x = worldX - 64, h = 1;
    const float n[3] = {0.3f, 0.2f, 1};
    TextVertex square[4];
    for (int i = 0; i < 4; ++i) {
      const float dx = i % 2 ? h : -h, dOther = i < 2 ? h : -h;
      square[i] = {x + dx, axis == 1 ? dOther : 0, axis == 2 ? dOther : 0, n[0], n[1], n[2]};
    }
    Device().Clear(gfx::kClearTarget, 0, 1.0f);
    DrawStrip(*text, "RenderSceneThreePasses", kTextElements, square);
    const std::vector<uint8_t> rgba = Read();
    double sx = 0, sy = 0, count = 0;
    for (uint32_t py = 0; py < kBackBufferHeight; ++py)
      for (uint32_t px = 0; px < kBackBufferWidth; ++px)
        if (rgba[(size_t{py} * kBackBufferWidth + px) * 4 + 3] != 0) {
          sx += px;
          sy += py;
          ++count;
          colour = Pixel(rgba, px, py);
        }
    if (count == 0) return std::nullopt;
    // Pixel centres: clip 0 is the centre of pixel W/2; the square's
    // covered pixels are centred half a pixel before its middle.
    const double cx = sx / count + 0.5 - W / 2, cy = sy / count + 0.5 - H / 2;
    return std::pair{static_cast<float>(cx / kPixelsPerUnit), static_cast<float>(-cy / kPixelsPerUnit)};
  }

  std::shared_ptr<gfx::Effect> text;
  uint32_t colour = 0;
};

TEST_F(TextProgramTest, BendsTheLineIntoAWavingArchAroundItsMiddle) {
  const float pi = 3.141592f;
  const BendCase cases[] = {
      {0, -128, 0, -128},
      {128, 0, 8 * std::sin(8.0f), 0},
      {256, 128, 8 * std::sin(16.0f), 128 * std::sin(pi) - 128},
      {64, -64, 8 * std::sin(4.0f), 128 * std::sin(pi / 4) - 128},
  };
  for (const BendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "world x " << c.worldX);
    for (int axis : {1, 2}) {
      const float expected = axis == 1 ? c.y : c.z;
      const std::optional<std::pair<float, float>> offset = Measure(c.worldX, axis, c.x, expected);
      ASSERT_TRUE(offset.has_value()) << "not on the target near (" << c.x << ", " << expected << ")";
      EXPECT_NEAR(offset->first, 0, 0.75f) << "x";
      EXPECT_NEAR(offset->second, 0, 0.75f) << (axis == 1 ? "y" : "z");
    }
  }
}

TEST_F(TextProgramTest, ColourIsAmbientPlusDiffuseByTheTurnedNormal) {
  ASSERT_TRUE(Measure(128, 1, 0, 8 * std::sin(8.0f)).has_value());
  // The normal (0.3, 0.2, 1) turned a quarter about z: (-0.2, 0.3, 1).
  const float nx = -0.2f, ny = 0.3f, nz = 1;
  const float ln = std::sqrt(0.25f * 0.25f + 0.25f * 0.25f + 0.5f * 0.5f);
  const float d = std::clamp((nx * -0.25f + ny * 0.25f + nz * 0.5f) / ln / std::sqrt(nx * nx + ny * ny + nz * nz),
                             0.0f, 1.0f);
  const std::array<uint8_t, 4> want = ToBytes({0.2f + 0.8f * d, 0.2f + 0.2f * d, 0.2f, 1 + d});
  const uint8_t got[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 24)};
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[static_cast<size_t>(c)], 1) << "channel " << c;
}

// --- VoxelCubes.fx ---

TEST_F(SharedProgramsTest, VoxelSliceIsRedByXClampedAtTheVertices) {
  std::shared_ptr<gfx::Effect> voxels = LoadDataEffect(Device(), "VoxelCubes.fx");
  ASSERT_NE(voxels, nullptr);
  voxels->SetFloat("g_Depth", 3);
  const float sphere[3] = {0.25f, 0.5f, 0.75f};
  voxels->SetFloatArray("g_SpherePos", sphere, 3);
  // Positions are clip positions; x runs from -1 to 1, which the vertex
  // colour carries clamped to 0 and 1.
  const VertexPosCol quad[4] = {{-1, 1, 0.5f, 0}, {1, 1, 0.5f, 0}, {-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}};
  DrawStrip(*voxels, "CalcVoxels", kPosColElements, quad);
  ExpectPixels(kWholeTarget, [](const PixelCoords& p) { return Colour{(ClipX(p.x) + 1) / 2, 0, 0, 1}; });
}

}  // namespace
}  // namespace shadertest
