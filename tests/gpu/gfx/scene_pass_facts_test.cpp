// What the showcase's scene pass takes from the device: an object drawn a
// second time over itself (solid, then in wireframe) passes the depth test,
// fill comes back after the wireframe, each target gets its own viewport,
// and a one-level target samples through a mip filter.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::PrimitiveType;
using gfx::RenderState;

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

// Positions through a vertex stage, as meshes are drawn.
const char* const kClipEffect = R"(
vertex Pass(in vec4 position : POSITION, in vec4 colour : COLOR0,
            out vec4 oPosition : POSITION, out vec4 oColour : COLOR0) {
  oPosition = position;
  oColour = colour;
}
pixel Flat(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = colour; }
technique Clip { pass p0 { vertex = Pass; pixel = Flat; } }
)";

// Samples its texture minified, with a mip filter, as every sampler of the
// post programs does.
const char* const kMipSampleEffect = R"(
uniform texture g_txSrcColor;
sampler source { texture = g_txSrcColor; MinFilter = linear; MagFilter = linear; MipFilter = linear;
                 AddressU = clamp; AddressV = clamp; }
pixel Sample(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(source, uv); }
technique PostProcess { pass p0 { pixel = Sample; } }
)";

class ScenePassFacts : public GpuPathTest {
 protected:
  void SetUp() override {
    GpuPathTest::SetUp();
    clip = Compile(kClipEffect);
    ASSERT_NE(clip, nullptr);
    clipLayout = Device().CreateVertexDeclaration(kPosColElements);
  }

  // A quad in clip space from (x0, y0) to (x1, y1) at depth z, tilted in
  // depth across x by `slope` so that depth varies over its pixels.
  void DrawClipQuad(float x0, float y0, float x1, float y1, float z, float slope, uint32_t colour) {
    const float z0 = z, z1 = z + slope;
    const std::vector<VertexPosCol> quad = {{x0, y0, z0, colour}, {x1, y0, z1, colour}, {x0, y1, z0, colour},
                                            {x1, y0, z1, colour}, {x1, y1, z1, colour}, {x0, y1, z0, colour}};
    Device().SetVertexDeclaration(clipLayout);
    DrawEveryPass(Device(), *clip, PrimitiveType::TriangleList, 2, quad.data(), sizeof(VertexPosCol));
  }

  size_t Count(const std::vector<uint8_t>& rgba, uint32_t colour) {
    size_t n = 0;
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) n += Pixel(rgba, x, y) == colour ? 1 : 0;
    return n;
  }

  std::shared_ptr<gfx::Effect> clip;
  std::shared_ptr<gfx::VertexDeclaration> clipLayout;
};

TEST_P(ScenePassFacts, GeometryDrawnAgainPassesDepthTest) {
  ASSERT_TRUE(clip->SetTechnique("Clip"));
  Device().SetRenderState(RenderState::ZEnable, true);
  Device().SetRenderState(RenderState::ZWriteEnable, true);
  Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000, 1.0f);
  DrawClipQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0.2f, 0.5f, 0xFFFF0000);
  DrawClipQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0.2f, 0.5f, 0xFF00FF00);
  std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Count(rgba, 0xFF00FF00), size_t{48} * 24) << "less-or-equal: the second draw covers the first";

  // The wireframe sweep: lines at the depth of their own faces.
  Device().SetRenderState(RenderState::FillMode, gfx::Fill::Wireframe);
  DrawClipQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0.2f, 0.5f, 0xFF0000FF);
  rgba = Read();
  const size_t lines = Count(rgba, 0xFF0000FF);
  EXPECT_GT(lines, size_t{2 * 48 + 2 * 24}) << "the outline and the diagonal";
  EXPECT_LT(lines, size_t{48 * 24 / 3}) << "edges only";
  EXPECT_EQ(Pixel(rgba, 20, 12), 0xFF00FF00u) << "inside, off the diagonal";

  // Solid again: the next draw fills.
  Device().SetRenderState(RenderState::FillMode, gfx::Fill::Solid);
  DrawClipQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0.2f, 0.5f, 0xFFFFFFFF);
  EXPECT_EQ(Count(Read(), 0xFFFFFFFF), size_t{48} * 24);
}

TEST_P(ScenePassFacts, EachTargetGetsAViewportOfItsOwnSize) {
  ASSERT_TRUE(clip->SetTechnique("Clip"));
  std::shared_ptr<gfx::Texture> small = Device().CreateRenderTarget(16, 8, gfx::PixelFormat::A8R8G8B8);
  ASSERT_NE(small, nullptr);
  // The middle of the clip square is the middle of whichever target is bound.
  ASSERT_TRUE(Device().SetRenderTarget(0, small->GetSurfaceLevel(0)));
  Device().Clear(gfx::kClearTarget, 0xFF000000, 0.0f);
  DrawClipQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0, 0xFFFF0000);
  ASSERT_TRUE(Device().SetRenderTarget(0, BackBuffer()));
  DrawClipQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0, 0xFF00FF00);
  std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Count(rgba, 0xFF00FF00), size_t{W / 2} * (H / 2));
  EXPECT_EQ(Pixel(rgba, W / 4, H / 4), 0xFF00FF00u);
  EXPECT_EQ(Pixel(rgba, W / 4 - 1, H / 4 - 1), 0u);
  EXPECT_EQ(Pixel(rgba, 3 * W / 4 - 1, 3 * H / 4 - 1), 0xFF00FF00u);

  Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
  CopyToCurrentTarget(small, 16, 8);
  rgba = Read();
  EXPECT_EQ(Pixel(rgba, 4, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 11, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 3, 1), 0xFF000000u);
  EXPECT_EQ(Pixel(rgba, 12, 6), 0xFF000000u);
}

TEST_P(ScenePassFacts, OneLevelTargetMinifiesThroughMipFilter) {
  std::shared_ptr<gfx::Texture> target = Device().CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->Levels(), 1u);
  ASSERT_TRUE(Device().SetRenderTarget(0, target->GetSurfaceLevel(0)));
  Device().Clear(gfx::kClearTarget, 0xFF4080C0, 0.0f);
  ASSERT_TRUE(Device().SetRenderTarget(0, BackBuffer()));
  std::shared_ptr<gfx::Effect> sample = Compile(kMipSampleEffect);
  ASSERT_NE(sample, nullptr);
  // A quarter of the size: four texels a pixel, where a mip chain would be
  // consulted; a target without one must not read as incomplete (black).
  DrawCopy(Device(), *sample, quadLayout, target, -0.5f, -0.5f, W / 4 - 0.5f, H / 4 - 0.5f, 0, 0, 1, 1);
  sample->SetTexture("g_txSrcColor", nullptr);
  const std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 2, 2), 0xFF4080C0u);
  EXPECT_EQ(Pixel(rgba, W / 4 - 1, H / 4 - 1), 0xFF4080C0u);
}

INSTANTIATE_TEST_SUITE_P(Clip, ScenePassFacts, ::testing::Values(ClipPath::ClipControl, ClipPath::Emulated),
                         PathName);

}  // namespace
}  // namespace gfxtest
