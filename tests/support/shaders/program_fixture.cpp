/*
 * Draws effect programs over part of the back buffer and checks each covered pixel against a
 * colour computed on the CPU. A test usually turns its source picture into a render target, draws
 * a QuadShape with the effect, then passes the same shape to ExpectPixels. Both steps derive their
 * coordinates from that shape, so their arithmetic must stay in agreement.
 */
#include "tests/support/shaders/program_fixture.h"

#include <cstdlib>

namespace shadertest {

using gfxtest::kBackBufferHeight;
using gfxtest::kBackBufferWidth;

std::shared_ptr<gfx::Texture> ProgramTest::AsRenderTarget(const gfx::ImageData& image) {
  std::shared_ptr<gfx::Texture> picture = Device().CreateTexture(image);
  std::shared_ptr<gfx::Texture> target =
      Device().CreateRenderTarget(image.width, image.height, gfx::PixelFormat::A8R8G8B8);
  EXPECT_NE(picture, nullptr);
  EXPECT_NE(target, nullptr);
  if (!picture || !target) return nullptr;
  Device().SetRenderTarget(0, target->GetSurfaceLevel(0));
  Device().Clear(gfx::kClearTarget, 0, 1.0f);
  CopyToCurrentTarget(picture, image.width, image.height);
  // Unbinds the new target before it is handed out, so that a following draw does not sample the
  // texture it renders into.
  Device().SetRenderTarget(0, BackBuffer());
  return target;
}

void ProgramTest::DrawPostQuad(gfx::Effect& effect, const QuadShape& shape) {
  // Pixel centres are at whole numbers here, so edges sit half a pixel before them.
  // kReduceToQuarter gives x1 = 15.5 and y1 = 7.5, covering pixels 0..15 by 0..7.
  const float x1 = shape.coverX * kBackBufferWidth - 0.5f, y1 = shape.coverY * kBackBufferHeight - 0.5f;
  // Corners run top left, top right, bottom left, bottom right, the order in which a strip fills
  // the rectangle with two triangles. The last four numbers are coordinate set 0, scaled by the
  // shape, and set 1.
  const QuadVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, 0, 0},
                                       {x1, -0.5f, 0.5f, 1, shape.texU, 0, 1, 0},
                                       {-0.5f, y1, 0.5f, 1, 0, shape.texV, 0, 1},
                                       {x1, y1, 0.5f, 1, shape.texU, shape.texV, 1, 1}};
  Device().SetVertexDeclaration(quadLayout);
  uint32_t passes = 0;
  // A failure leaves this method before any pass, but the calling test goes on.
  ASSERT_TRUE(effect.Begin(&passes));
  for (uint32_t p = 0; p < passes; ++p) {
    EXPECT_TRUE(effect.BeginPass(p));
    Device().DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]);
    effect.EndPass();
  }
  effect.End();
}

void ProgramTest::ExpectPixels(const QuadShape& shape, const std::function<Colour(const PixelCoords&)>& expected) {
  const std::vector<uint8_t> rgba = Read();
  const auto width = static_cast<uint32_t>(shape.coverX * kBackBufferWidth);
  const auto height = static_cast<uint32_t>(shape.coverY * kBackBufferHeight);
  int failures = 0;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // The same position the rasteriser interpolates at the pixel centre. For x = 0 in
      // kWithinQuarter, fx is 0.5 / 16 = 0.03125 and u0 is 0.0078125, the centre of the first of
      // 64 texels.
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      const Colour want = expected({x, y, fx * shape.texU, fy * shape.texV, fx, fy});
      const std::array<uint8_t, 4> bytes = ToBytes(want);
      const uint8_t* got = &rgba[(size_t{y} * kBackBufferWidth + x) * 4];
      bool close = true;
      // One step of slack absorbs rounding differences: 127 passes for 128, 126 does not.
      for (int c = 0; c < 4; ++c) close = close && std::abs(int{got[c]} - int{bytes[c]}) <= 1;
      if (close) continue;
      // Only six pixels are described, but counting continues so that the final check reports the
      // total.
      if (++failures <= 6)
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << int{got[0]} << " " << int{got[1]} << " "
                      << int{got[2]} << " " << int{got[3]} << ", expected " << int{bytes[0]} << " "
                      << int{bytes[1]} << " " << int{bytes[2]} << " " << int{bytes[3]} << " from " << Describe(want);
    }
  EXPECT_EQ(failures, 0) << "pixels differing by more than 1/255 in a channel";
}

}  // namespace shadertest
