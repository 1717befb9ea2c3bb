// Render targets: switching, their own viewport and pixel grid, the shared
// depth buffer, and the reference counting of surfaces.
#include <gtest/gtest.h>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::RenderState;

// Exercises drawing into textures instead of the back buffer. The tests bind a texture's level 0
// surface, clear or draw into it, then bind the back buffer again and copy the texture there,
// since Read is how they see pixels. The depth buffer is shared between targets, so depth left by
// one draw decides later ones even after a switch, and the tests turn ZEnable off before copying a
// result out.
class RenderTargetTest : public GpuTest {
 protected:
  // A null target is reported here but still returned, because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  std::shared_ptr<gfx::Texture> Target(uint32_t width, uint32_t height) {
    std::shared_ptr<gfx::Texture> target = Device().CreateRenderTarget(width, height, gfx::PixelFormat::A8R8G8B8);
    EXPECT_NE(target, nullptr);
    return target;
  }

  // The default corners reach far past the targets used here, so the quad is cut to whichever one
  // is bound and fills it. The z given is the depth tested and written.
  void DrawQuadAt(float z, uint32_t colour, float x0 = 0, float y0 = 0, float x1 = 4096, float y1 = 4096) {
    DrawScreen(*flat, "Flat", gfx::PrimitiveType::TriangleStrip,
               {{x0, y0, z, 1, colour}, {x1, y0, z, 1, colour}, {x0, y1, z, 1, colour}, {x1, y1, z, 1, colour}});
  }
};

TEST_F(RenderTargetTest, EachTargetKeepsItsContentAndItsOwnPixelGrid) {
  std::shared_ptr<gfx::Texture> wide = Target(32, 16);
  std::shared_ptr<gfx::Texture> small = Target(8, 8);
  ASSERT_TRUE(wide && small);
  EXPECT_EQ(wide->Width(), 32u);
  EXPECT_EQ(small->Height(), 8u);
  EXPECT_EQ(wide->Levels(), 1u);

  ASSERT_TRUE(Device().SetRenderTarget(0, wide->GetSurfaceLevel(0)));
  Device().Clear(gfx::kClearTarget, 0xFFFF0000, 0.0f);
  ASSERT_TRUE(Device().SetRenderTarget(0, small->GetSurfaceLevel(0)));
  Device().Clear(gfx::kClearTarget, 0xFF00FF00, 0.0f);
  // Covers pixels 2 to 5 in both directions, which leaves a green border two pixels wide.
  DrawRect(2, 2, 6, 6, 0xFF0000FF);  // in the small target's pixels
  ASSERT_TRUE(Device().SetRenderTarget(0, BackBuffer()));

  CopyToCurrentTarget(wide, 32, 16);
  std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 31, 15), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 32, 0), 0u) << "beyond the copied target";

  // Wipes the red copy of the wide target, so that the pixels checked next can only come from the
  // small one.
  Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
  CopyToCurrentTarget(small, 8, 8);
  rgba = Read();
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const bool inner = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(Pixel(rgba, x, y), inner ? 0xFF0000FFu : 0xFF00FF00u) << x << ", " << y;
    }
}

TEST_F(RenderTargetTest, TheTargetGivenBackKeepsItsTextureAlive) {
  std::shared_ptr<gfx::Texture> texture = Target(16, 16);
  std::shared_ptr<gfx::Surface> surface = texture->GetSurfaceLevel(0);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTexture(), texture);
  EXPECT_EQ(texture->GetSurfaceLevel(1), nullptr);
  EXPECT_EQ(BackBuffer()->GetTexture(), nullptr);

  Device().SetRenderTarget(0, surface);
  Device().Clear(gfx::kClearTarget, 0xFF336699, 0.0f);
  std::shared_ptr<gfx::Surface> saved = Device().GetRenderTarget(0);
  EXPECT_EQ(saved, surface);
  EXPECT_EQ(Device().GetRenderTarget(1), nullptr);
  // A weak pointer watches the texture without keeping it alive, so expired() turns true exactly
  // when the last owner lets go.
  const std::weak_ptr<gfx::Texture> watch = texture;
  texture.reset();
  surface.reset();
  EXPECT_FALSE(watch.expired()) << "the saved reference holds the target";

  // Binding the back buffer takes the target off the device, so the copy below gets its texture
  // through the saved surface alone.
  Device().SetRenderTarget(0, BackBuffer());
  CopyToCurrentTarget(saved->GetTexture(), 16, 16);
  EXPECT_EQ(Pixel(Read(), 8, 8), 0xFF336699u);
  saved.reset();
  EXPECT_FALSE(watch.expired()) << "an effect holds the textures set on it";
  // The copy left the texture set on the effect; clearing that parameter drops the last reference.
  copy->SetTexture("g_txSrcColor", nullptr);
  EXPECT_TRUE(watch.expired()) << "released with the last reference";
}

TEST_F(RenderTargetTest, SettingNoSurfaceOrAnotherIndexFailsAndKeepsTheTarget) {
  std::shared_ptr<gfx::Texture> target = Target(8, 8);
  Device().SetRenderTarget(0, target->GetSurfaceLevel(0));
  // Taken before the two refused calls, so the final comparison shows that neither of them changed
  // the binding.
  const std::shared_ptr<gfx::Surface> current = Device().GetRenderTarget(0);
  EXPECT_FALSE(Device().SetRenderTarget(0, nullptr));
  EXPECT_FALSE(Device().SetRenderTarget(1, BackBuffer()));
  EXPECT_EQ(Device().GetRenderTarget(0), current);
}

TEST_F(RenderTargetTest, OneDepthBufferServesEveryTargetAndGrowsToTheLargest) {
  Device().SetRenderState(RenderState::ZEnable, true);
  // Larger than the back buffer: depth must reach its far corner.
  std::shared_ptr<gfx::Texture> large = Target(128, 64);
  Device().SetRenderTarget(0, large->GetSurfaceLevel(0));
  Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000, 1.0f);
  DrawQuadAt(0.5f, 0xFFFF0000);
  DrawQuadAt(0.7f, 0xFF0000FF);  // behind: rejected everywhere

  // The depth written in one target is what the next one tests against.
  std::shared_ptr<gfx::Texture> other = Target(32, 32);
  Device().SetRenderTarget(0, other->GetSurfaceLevel(0));
  // Clears colour only: the depth of 0.5 from the large target has to survive for the next two
  // draws to be tested against it.
  Device().Clear(gfx::kClearTarget, 0xFF000000, 0.0f);
  DrawQuadAt(0.6f, 0xFF00FF00, 0, 0, 16, 32);  // behind the 0.5 left by the large target
  DrawQuadAt(0.4f, 0xFFFFFFFF, 16, 0, 32, 32);  // in front

  Device().SetRenderTarget(0, BackBuffer());
  // With the depth test left on, the copies to the back buffer could be rejected by the depth the
  // targets left behind.
  Device().SetRenderState(RenderState::ZEnable, false);
  // Texture coordinates 0.5 to 1 over 64 x 32 pixels pick texels 64 to 127 across and 32 to 63
  // down, one per pixel, so pixel (63, 31) shows the texel of the far corner (127, 63).
  DrawTextured(large, -0.5f, -0.5f, 63.5f, 31.5f, 0.5f, 0.5f, 1, 1);  // the large target's bottom-right quarter
  std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 63, 31), 0xFFFF0000u) << "the far corner of the large target";

  CopyToCurrentTarget(other, 32, 32);
  rgba = Read();
  EXPECT_EQ(Pixel(rgba, 8, 8), 0xFF000000u) << "rejected by the shared depth";
  EXPECT_EQ(Pixel(rgba, 24, 8), 0xFFFFFFFFu);
}

// Only the rectangle from the top-left corner, clipped to the target; the
// depth buffer stays.
TEST_F(RenderTargetTest, ATopLeftClearTakesOnlyItsRectangle) {
  std::shared_ptr<gfx::Texture> target = Target(32, 16);
  ASSERT_TRUE(target);
  // A rectangle inside the target, one too wide, one too tall, one that fits exactly, and one of
  // zero width, which must leave the whole target green.
  const struct {
    uint32_t width, height;
  } cases[] = {{8, 4}, {40, 4}, {5, 99}, {32, 16}, {0, 7}};
  for (const auto& c : cases) {
    Device().SetRenderTarget(0, target->GetSurfaceLevel(0));
    // Resets colour and depth for each case, so nothing carries over from the one before.
    Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF00FF00, 0.5f);
    Device().ClearTopLeft(0xFFFF0000, c.width, c.height);
    Device().SetRenderState(RenderState::ZEnable, true);
    // Shows that the depth survived: 0.6 fails against 0.5, but had ClearTopLeft reset the depth
    // to 1, white would cover the target.
    DrawQuadAt(0.6f, 0xFFFFFFFF);  // behind the depth of 0.5 everywhere
    Device().SetRenderState(RenderState::ZEnable, false);
    Device().SetRenderTarget(0, BackBuffer());
    Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
    CopyToCurrentTarget(target, 32, 16);
    const std::vector<uint8_t> rgba = Read();
    for (uint32_t y = 0; y < 16; ++y)
      for (uint32_t x = 0; x < 32; ++x)
        ASSERT_EQ(Pixel(rgba, x, y), x < c.width && y < c.height ? 0xFFFF0000u : 0xFF00FF00u)
            << c.width << " x " << c.height << " at " << x << ", " << y;
  }
}

// In OpenGL the depth write mask also holds back depth clears, so the clear must work despite the
// state set here. The second quad at 0.5 lies behind the first at 0.2 and shows only if the depth
// really went back to 1.
TEST_F(RenderTargetTest, ClearingDepthWorksWhileDepthWritesAreOff) {
  Device().SetRenderState(RenderState::ZEnable, true);
  DrawQuadAt(0.2f, 0xFFFF0000);
  Device().SetRenderState(RenderState::ZWriteEnable, false);
  Device().Clear(gfx::kClearDepth, 0, 1.0f);
  DrawQuadAt(0.5f, 0xFF00FF00);
  EXPECT_EQ(Pixel(Read(), 10, 10), 0xFF00FF00u);
}

}  // namespace
}  // namespace gfxtest
