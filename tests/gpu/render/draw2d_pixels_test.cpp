// The 2D operations as pixels on the real device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

#include "app/display.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/passes.h"
#include "platform/base/vertex_types.h"
#include "render/render_target.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/render/headless_display.h"

namespace rendertest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;

class Draw2DPixels : public HeadlessDisplayTest {};

TEST_F(Draw2DPixels, QuadCoversTheSnappedCornerPlusTheSnappedSize) {
  struct Case {
    float width, height;             // of the display
    uint32_t x0, y0, x1, y1;         // pixels covered: [x0, x1) x [y0, y1)
  };
  const Case cases[] = {
      {1280, 720, 100, 50, 300, 130},   // scale 1: toward zero, not to nearest
      {1920, 1440, 151, 100, 452, 261}, // scale 1.5 x 2
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartDisplay(Mode(c.width, c.height)));
    DrawQuad({100.7f, 50.2f}, {200.9f, 80.6f}, kRed);
    const Picture::Coverage got = ReadBackBuffer().Cover(kRed);
    EXPECT_EQ(got.x0, c.x0) << c.width << " x " << c.height;
    EXPECT_EQ(got.y0, c.y0) << c.width << " x " << c.height;
    EXPECT_EQ(got.x1, c.x1) << c.width << " x " << c.height;
    EXPECT_EQ(got.y1, c.y1) << c.width << " x " << c.height;
    EXPECT_EQ(got.count, uint64_t{c.x1 - c.x0} * (c.y1 - c.y0)) << "a filled rectangle";
    StopDisplay();
  }
}

TEST_F(Draw2DPixels, FlatAndTexturedQuadsNumberTheirCornersDifferently) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  std::unique_ptr<CTexture> white = MakeTexture({4, 4, std::vector<uint8_t>(64, 255)});
  struct Case {
    const char* name;
    bool textured;
    uint32_t redX, redY;  // the corner that c0 shades
  };
  const Case cases[] = {{"flat", false, 0, 0}, {"textured", true, 0, 99}};
  for (const Case& c : cases) {
    DeviceClearColor(0x00000000);
    // Drawn in the top-left 100 x 100 pixels (textured ones one pixel lower
    // and further right).
    if (c.textured) {
      DrawTexturedQuadColours(white.get(), {-1, -1}, {100, 100}, kRed, 0xFF000000, 0xFF000000, 0xFF000000);
    } else {
      DrawQuadColours({0, 0}, {100, 100}, kRed, 0xFF000000, 0xFF000000, 0xFF000000);
    }
    const Picture picture = ReadBackBuffer();
    const auto red = [&](uint32_t x, uint32_t y) { return (picture.At(x, y) >> 16) & 0xFF; };
    EXPECT_GT(red(c.redX, c.redY), 240u) << c.name;
    const uint32_t corners[4][2] = {{0, 0}, {99, 0}, {0, 99}, {99, 99}};
    for (const auto& corner : corners) {
      if (corner[0] == c.redX && corner[1] == c.redY) continue;
      EXPECT_LT(red(corner[0], corner[1]), 60u) << c.name << " at " << corner[0] << ", " << corner[1];
    }
  }
}

TEST_F(Draw2DPixels, SpriteLiesAQuarterTurnClockwiseAtAngleZero) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  // Quadrants of 4 x 4 texels: red, green / blue, white.
  const uint32_t quadrant[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
  gfx::ImageData image{8, 8, std::vector<uint8_t>(8 * 8 * 4)};
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const uint32_t argb = quadrant[y / 4][x / 4];
      uint8_t* texel = &image.rgba[(y * 8 + x) * 4];
      texel[0] = static_cast<uint8_t>(argb >> 16);
      texel[1] = static_cast<uint8_t>(argb >> 8);
      texel[2] = static_cast<uint8_t>(argb);
      texel[3] = static_cast<uint8_t>(argb >> 24);
    }
  std::unique_ptr<CTexture> texture = MakeTexture(image);
  struct Case {
    const char* name;
    float angle;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;  // on the screen
  };
  const Case cases[] = {
      {"angle 0", 0.0f, 0xFF0000FF, 0xFFFF0000, 0xFFFFFFFF, 0xFF00FF00},
      {"angle -pi/2: upright", -std::numbers::pi_v<float> / 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    DeviceClearColor(0x00000000);
    DrawSprite(texture.get(), {100, 100}, {200, 200}, c.angle, 0xFFFFFFFF);
    const Picture picture = ReadBackBuffer();
    EXPECT_EQ(picture.At(150, 150), c.topLeft) << c.name;
    EXPECT_EQ(picture.At(250, 150), c.topRight) << c.name;
    EXPECT_EQ(picture.At(150, 250), c.bottomLeft) << c.name;
    EXPECT_EQ(picture.At(250, 250), c.bottomRight) << c.name;
  }
}

TEST_F(Draw2DPixels, PostProcessQuadCopiesATextureAndATargetByteForByte) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  std::shared_ptr<gfx::Effect> copy = Compile(gfxtest::kCopyEffect);
  const gfx::ImageData image = OpaquePattern(1280, 720, 11);
  std::unique_ptr<CTexture> texture = MakeTexture(image);
  std::unique_ptr<CTexture> target = CreateRenderTarget(1280, 720, gfx::PixelFormat::A8R8G8B8);
  // Half a pixel is added to the position: (-1, -1) puts the corners on
  // pixel edges.

  DrawPostProcessQuad(copy.get(), texture.get(), {-1, -1}, {1280, 720});
  EXPECT_TRUE(ReadBackBuffer().rgba == image.rgba) << "texture onto the back buffer";

  DeviceSetRenderTarget(target.get());
  DeviceClearColor(0x00000000);
  DrawPostProcessQuad(copy.get(), texture.get(), {-1, -1}, {1280, 720});
  GetDevice()->SetRenderTarget(0, BackBuffer());
  DeviceClearColor(0xFF808080);
  DrawPostProcessQuad(copy.get(), target.get(), {-1, -1}, {1280, 720});
  EXPECT_TRUE(ReadBackBuffer().rgba == image.rgba) << "texture onto a target onto the back buffer";
}

// A quad of alpha 0 is dropped only where it could not change a byte:
// under source-alpha blending or an alpha test that fails it. Without
// either it still writes its colour and its zero alpha.
TEST_F(Draw2DPixels, TransparentQuadsChangeTargetOnlyUnblendedAndUntested) {
  struct Case {
    const char* name;
    bool blend, alphaTest;
    uint32_t expected;  // at a pixel the quad covers, over opaque red
  };
  const Case cases[] = {
      {"blended", true, false, kRed},
      {"alpha-tested", false, true, kRed},
      {"neither", false, false, 0x0000FF00},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
    DrawQuad({0, 0}, {1280, 720}, kRed);
    gfx::Device* device = GetDevice();
    gfx::Effect* program = shared2DProgram.get();
    ASSERT_NE(program, nullptr);
    const VertexPosTCol quad[4] = {{{10, 10, 0, 1}, 0x0000FF00},
                                   {{200, 10, 0, 1}, 0x0000FF00},
                                   {{10, 200, 0, 1}, 0x0000FF00},
                                   {{200, 200, 0, 1}, 0x0000FF00}};
    Set2DDrawStates();
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, c.blend);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, c.alphaTest);
    program->SetTechnique("PosCol2D");
    program->SetMatrix("g_OrthogonalMatrix", GetOrthoMatrix());
    DrawUserPrimitives(program, PosTCol, gfx::PrimitiveType::TriangleStrip, 2, quad);
    EXPECT_EQ(ReadBackBuffer().At(50, 50), c.expected) << c.name;
    StopDisplay();
  }
}

// A quad of alpha 0 under blending still writes depth where depth is
// tested and written, so it hides what is drawn behind it later: it must be
// drawn, not dropped.
TEST_F(Draw2DPixels, TransparentQuadWritingDepthHidesWhatIsDrawnBehindIt) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  gfx::Device* device = GetDevice();
  gfx::Effect* program = shared2DProgram.get();
  ASSERT_NE(program, nullptr);
  DeviceClearDepth(1.0f);
  DrawQuad({0, 0}, {1280, 720}, kRed);
  auto quad = [&](float z, uint32_t colour) {
    const VertexPosTCol corners[4] = {{{10, 10, z, 1}, colour},
                                      {{200, 10, z, 1}, colour},
                                      {{10, 200, z, 1}, colour},
                                      {{200, 200, z, 1}, colour}};
    Set2DDrawStates();
    device->SetRenderState(gfx::RenderState::ZEnable, true);
    device->SetRenderState(gfx::RenderState::ZWriteEnable, true);
    device->SetRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    device->SetRenderState(gfx::RenderState::AlphaTestEnable, false);
    program->SetTechnique("PosCol2D");
    program->SetMatrix("g_OrthogonalMatrix", GetOrthoMatrix());
    DrawUserPrimitives(program, PosTCol, gfx::PrimitiveType::TriangleStrip, 2, corners);
  };
  // The orthographic matrix looks down -z: depth 0.25, then 0.75.
  quad(-250.0f, 0x0000FF00);  // transparent, in front
  quad(-750.0f, 0xFF0000FF);  // opaque blue, behind it
  EXPECT_EQ(ReadBackBuffer().At(50, 50), kRed) << "the transparent quad's depth keeps the blue one out";
  // Without it the blue one shows: depth is what the first quad changed.
  DeviceClearDepth(1.0f);
  quad(-750.0f, 0xFF0000FF);
  EXPECT_EQ(ReadBackBuffer().At(50, 50), 0xFF0000FFu);
}

}  // namespace
}  // namespace rendertest
