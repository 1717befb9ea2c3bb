// Reading the back buffer: at once, or later through pending reads that
// arrive oldest first.
#include <gtest/gtest.h>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

class ReadbackTest : public GpuTest {};

TEST_F(ReadbackTest, PendingReadsArriveInOrderWithTheFramesTheyWereAskedFor) {
  const size_t size = size_t{kBackBufferWidth} * kBackBufferHeight * 4;
  std::vector<uint8_t> pixels(size);
  std::vector<uint32_t> collected;
  const uint32_t frames[] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000};
  std::vector<uint8_t> lastSync;
  for (uint32_t colour : frames) {
    Device().Clear(gfx::kClearTarget, colour, 0.0f);
    DrawRect(0, 0, 4, 4, 0xFF00FF00);
    Device().Present();
    ASSERT_TRUE(Device().RequestBackBufferRead());
    if (colour >= 0xFF300000) {  // two frames behind, as a capture would
      ASSERT_TRUE(Device().CollectBackBufferRead(pixels.data()));
      collected.push_back(Pixel(pixels, 10, 10));
      EXPECT_EQ(Pixel(pixels, 1, 1), 0xFF00FF00u);
    }
    lastSync = Read();
  }
  while (Device().CollectBackBufferRead(pixels.data())) collected.push_back(Pixel(pixels, 10, 10));
  EXPECT_EQ(collected, (std::vector<uint32_t>(std::begin(frames), std::end(frames))));
  EXPECT_EQ(pixels, lastSync) << "the pending read of the last frame equals reading it at once";
}

TEST_F(ReadbackTest, RequestsStopWhenAllSlotsArePendingAndCollectWhenNoneIs) {
  std::vector<uint8_t> pixels(size_t{kBackBufferWidth} * kBackBufferHeight * 4);
  EXPECT_FALSE(Device().CollectBackBufferRead(pixels.data()));
  int accepted = 0;
  while (accepted < 10 && Device().RequestBackBufferRead()) ++accepted;
  EXPECT_GT(accepted, 1);
  EXPECT_LT(accepted, 10);
  EXPECT_TRUE(Device().CollectBackBufferRead(pixels.data()));
  EXPECT_TRUE(Device().RequestBackBufferRead()) << "a collected slot is free again";
  while (Device().CollectBackBufferRead(pixels.data())) {
  }
}

// yuv420p planes of RGBA pixels, limited-range BT.601, each chroma sample
// from its 2 x 2 pixels: what the GPU packing must give byte for byte.
std::vector<uint8_t> Yuv420(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h) {
  std::vector<uint8_t> out;
  auto at = [&](uint32_t x, uint32_t y, int c) { return int{rgba[(size_t{y} * w + x) * 4 + c]}; };
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      out.push_back(static_cast<uint8_t>(((66 * at(x, y, 0) + 129 * at(x, y, 1) + 25 * at(x, y, 2) + 128) >> 8) + 16));
  for (int plane = 0; plane < 2; ++plane) {
    for (uint32_t cy = 0; cy < h / 2; ++cy) {
      for (uint32_t cx = 0; cx < w / 2; ++cx) {
        int c[3];
        for (int k = 0; k < 3; ++k)
          c[k] = (at(2 * cx, 2 * cy, k) + at(2 * cx + 1, 2 * cy, k) + at(2 * cx, 2 * cy + 1, k) +
                  at(2 * cx + 1, 2 * cy + 1, k) + 2) >> 2;
        const int v = plane == 0 ? -38 * c[0] - 74 * c[1] + 112 * c[2] + 128 : 112 * c[0] - 94 * c[1] - 18 * c[2] + 128;
        out.push_back(static_cast<uint8_t>((v >> 8) + 128));
      }
    }
  }
  return out;
}

TEST_F(ReadbackTest, Yuv420ReadGivesThePlanesOfThePicture) {
  ASSERT_TRUE(Device().CanReadYuv420());
  // Colours that differ between neighbouring pixels, so a chroma sample
  // from the wrong pixels or a plane out of place shows.
  Device().Clear(gfx::kClearTarget, 0xFF2080C0, 0.0f);
  DrawRect(0, 0, 5, 3, 0xFFFF0000);
  DrawRect(7, 1, 30, 9, 0xFF00FF00);
  DrawRect(33, 17, 64, 32, 0xFFFFFFFF);
  DrawRect(40, 0, 41, 32, 0xFF000000);
  Device().Present();
  const std::vector<uint8_t> rgba = Read();
  ASSERT_TRUE(Device().RequestBackBufferRead(gfx::ReadFormat::Yuv420));
  ASSERT_TRUE(Device().RequestBackBufferRead()) << "formats mix in the pending reads";
  std::vector<uint8_t> yuv(Device().ReadSize(gfx::ReadFormat::Yuv420));
  ASSERT_EQ(yuv.size(), size_t{kBackBufferWidth} * kBackBufferHeight * 3 / 2);
  ASSERT_TRUE(Device().CollectBackBufferRead(yuv.data()));
  EXPECT_EQ(yuv, Yuv420(rgba, kBackBufferWidth, kBackBufferHeight));
  std::vector<uint8_t> again(rgba.size());
  ASSERT_TRUE(Device().CollectBackBufferRead(again.data()));
  EXPECT_EQ(again, rgba) << "the packing leaves the back buffer and the drawing states as they were";
  DrawRect(0, 0, 2, 2, 0xFF123456);
  EXPECT_EQ(Pixel(Read(), 1, 1), 0xFF123456u) << "drawing goes on after a packing";
}

}  // namespace
}  // namespace gfxtest
