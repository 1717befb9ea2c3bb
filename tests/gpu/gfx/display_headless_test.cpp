// The headless display start-up: a real device, the shared 2D program and
// the orthographic matrix drawing into the back buffer, read back.
#include <gtest/gtest.h>

#include "app/display.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace {

using gfxtest::PixelAt;

// Each test starts the display up and tears it down again, so the device and shared program
// reached through the globals belong to that one test.
class DisplayHeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplaySettings settings;
    settings.width = 320;
    settings.height = 180;
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(DisplayStartUpHeadless(settings));
  }
  void TearDown() override { DisplayTeardown(); }

  // One PosCol2D rectangle in picture pixels, as the 2D drawing makes it.
  void DrawRectangle(float x0, float y0, float x1, float y1, uint32_t colour) {
    // Strip order is top left, top right, bottom left, bottom right: two triangles sharing a
    // diagonal.
    const VertexPosTCol quad[4] = {
        {x0, y0, 0, 1, colour}, {x1, y0, 0, 1, colour}, {x0, y1, 0, 1, colour}, {x1, y1, 0, 1, colour}};
    gfx::Device* device = GetDevice();
    device->SetVertexDeclaration(GetVertexLayout(PosTCol));
    device->SetRenderState(gfx::RenderState::ZWriteEnable, false);
    // With culling off, the winding of the corners doesn't matter.
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
    shared2DProgram->SetTechnique("PosCol2D");
    shared2DProgram->SetMatrix("g_OrthogonalMatrix", GetOrthoMatrix());
    gfxtest::DrawEveryPass(*device, *shared2DProgram, gfx::PrimitiveType::TriangleStrip, 2, quad,
                           sizeof(VertexPosTCol));
  }
};

TEST_F(DisplayHeadlessTest, DrawsThroughTheSharedProgramIntoAReadableBackBuffer) {
  ASSERT_NE(shared2DProgram, nullptr);
  ASSERT_TRUE(DeviceBeginScene());
  DeviceClearColor(0xFF000000);
  DrawRectangle(100, 50, 300, 130, 0xFFFF8000);
  DrawRectangle(0, 0, 10, 10, 0x00FFFFFF);  // alpha 0: dropped by the start-up alpha test
  DeviceEndScene();
  DevicePresent();

  std::vector<uint8_t> rgba;
  // Read after the present, so the frame must still be readable then.
  ASSERT_TRUE(DeviceReadBackBuffer(rgba));
  ASSERT_EQ(rgba.size(), 320u * 180u * 4u);
  // The right and bottom edges are exclusive: x from 100 to 300 fills columns 100 to 299, y from
  // 50 to 130 fills rows 50 to 129.
  EXPECT_EQ(PixelAt(rgba, 320, 100, 50), 0xFFFF8000u);
  EXPECT_EQ(PixelAt(rgba, 320, 299, 129), 0xFFFF8000u);
  EXPECT_EQ(PixelAt(rgba, 320, 300, 50), 0xFF000000u);
  EXPECT_EQ(PixelAt(rgba, 320, 100, 130), 0xFF000000u);
  EXPECT_EQ(PixelAt(rgba, 320, 99, 49), 0xFF000000u);
  EXPECT_EQ(PixelAt(rgba, 320, 5, 5), 0xFF000000u);

  std::vector<uint8_t> later;
  // Nothing is drawn between the two reads, so request-then-collect must return the same bytes as
  // the direct read.
  ASSERT_TRUE(DeviceRequestBackBufferRead());
  ASSERT_TRUE(DeviceCollectBackBufferRead(later));
  EXPECT_EQ(later, rgba);
}

}  // namespace
