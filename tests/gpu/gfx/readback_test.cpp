// Reading the back buffer: at once, or later through pending reads that
// arrive oldest first.
#include <gtest/gtest.h>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

// Checks queued back buffer reads against immediate ones. The tests queue reads with
// RequestBackBufferRead and fetch them with CollectBackBufferRead, which returns false once
// nothing is pending. A picture belongs to the moment of its request, so later frames must not
// show in it.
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
    // The first two passes only request; the third collects 0xFF100000 while 0xFF300000 is the
    // newest frame. Two reads are still pending after the fifth pass, and the loop below drains
    // them.
    if (colour >= 0xFF300000) {  // two frames behind, as a capture would
      ASSERT_TRUE(Device().CollectBackBufferRead(pixels.data()));
      collected.push_back(Pixel(pixels, 10, 10));
      EXPECT_EQ(Pixel(pixels, 1, 1), 0xFF00FF00u);
    }
    lastSync = Read();
  }
  while (Device().CollectBackBufferRead(pixels.data())) collected.push_back(Pixel(pixels, 10, 10));
  EXPECT_EQ(collected, (std::vector<uint32_t>(std::begin(frames), std::end(frames))));
  // Relies on the failing collect that ended the loop leaving pixels untouched.
  EXPECT_EQ(pixels, lastSync) << "the pending read of the last frame equals reading it at once";
}

TEST_F(ReadbackTest, RequestsStopWhenAllSlotsArePendingAndCollectWhenNoneIs) {
  std::vector<uint8_t> pixels(size_t{kBackBufferWidth} * kBackBufferHeight * 4);
  EXPECT_FALSE(Device().CollectBackBufferRead(pixels.data()));
  // The cap of 10 ends the loop even if no request is refused.
  int accepted = 0;
  while (accepted < 10 && Device().RequestBackBufferRead()) ++accepted;
  EXPECT_GT(accepted, 1);
  EXPECT_LT(accepted, 10);
  EXPECT_TRUE(Device().CollectBackBufferRead(pixels.data()));
  EXPECT_TRUE(Device().RequestBackBufferRead()) << "a collected slot is free again";
  while (Device().CollectBackBufferRead(pixels.data())) {
  }
}

}  // namespace
}  // namespace gfxtest
