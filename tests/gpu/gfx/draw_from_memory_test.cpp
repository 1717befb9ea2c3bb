// Draws from caller memory share one streaming vertex buffer: it has to
// wrap, grow and keep every draw's vertices apart, whatever the strides.
#include <gtest/gtest.h>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

class DrawFromMemoryTest : public GpuTest {};

TEST_F(DrawFromMemoryTest, ThousandsOfDrawsWrapTheBufferWithoutLosingOne) {
  // 20000 one-pixel rectangles of 80 bytes: the buffer wraps; each pixel
  // ends up with the colour of the last rectangle drawn on it.
  std::vector<uint32_t> expected(size_t{W} * H, 0);
  for (uint32_t i = 0; i < 20000; ++i) {
    const uint32_t x = (i * 7) % W, y = (i / W) % H;
    const uint32_t colour = 0xFF000000 | (i * 2654435761u >> 8);
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1),
             colour);
    expected[size_t{y} * W + x] = colour;
  }
  const std::vector<uint8_t> rgba = Read();
  size_t wrong = 0;
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) wrong += Pixel(rgba, x, y) != expected[size_t{y} * W + x];
  EXPECT_EQ(wrong, 0u);
}

TEST_F(DrawFromMemoryTest, ChangingStridesAndADrawLargerThanTheBuffer) {
  // 28-byte vertices after 20-byte ones start on a whole 28-byte vertex.
  struct Wide {
    VertexPosTCol v;
    float pad[2];
  };
  for (int round = 0; round < 3; ++round) {
    DrawRect(0, 0, 8, 8, 0xFFFF0000);
    const uint32_t c = 0xFF0000FF;
    const Wide quad[4] = {{{8, 0, 0, 1, c}, {0, 0}}, {{16, 0, 0, 1, c}, {0, 0}}, {{8, 8, 0, 1, c}, {0, 0}},
                          {{16, 8, 0, 1, c}, {0, 0}}};
    Device().SetVertexDeclaration(screenLayout);
    flat->SetTechnique("Flat");
    uint32_t passes = 0;
    ASSERT_TRUE(flat->Begin(&passes));
    flat->BeginPass(0);
    Device().DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(Wide));
    flat->EndPass();
    flat->End();
  }
  // 4 MB of degenerate triangles ending in one that covers the target.
  std::vector<VertexPosTCol> many(3 * 70000, VertexPosTCol{0, 0, 0, 1, 0xFF00FF00});
  many[many.size() - 2] = {2 * W, 0, 0, 1, 0xFF00FF00};
  many[many.size() - 1] = {0, 2 * H, 0, 1, 0xFF00FF00};
  DrawRect(W - 4, H - 4, W, H, 0xFFFFFF00);
  std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 4, 4), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, 12, 4), 0xFF0000FFu);
  EXPECT_EQ(Pixel(rgba, W - 1, H - 1), 0xFFFFFF00u);
  DrawScreen(*flat, "Flat", gfx::PrimitiveType::TriangleList, many);
  rgba = Read();
  EXPECT_EQ(Pixel(rgba, W / 2, H / 2), 0xFF00FF00u);
  DrawRect(0, 0, 2, 2, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(Read(), 0, 0), 0xFFFFFFFFu) << "small draws after the growth";
}

}  // namespace
}  // namespace gfxtest
