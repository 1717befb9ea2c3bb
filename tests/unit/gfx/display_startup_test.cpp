// The display start-up and the device operations on a recording device.
#include <gtest/gtest.h>

#include "app/display.h"
#include "data/resource_ids.h"
#include "platform/gfx/recording_device.h"
#include "render/texture.h"

namespace {

// Runs the display start-up and its device wrappers against a recording device, so the exact
// device calls can be compared as text without a GPU. The fixture starts up at 1024x768 before a
// test body and tears down after it. In between, the tests read the recorder through a raw pointer
// and the results through the display's shared state: layouts, 2D program, view size and settings.
// The last test uses no fixture, because it needs teardown without a start-up of its own.
class DisplayStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<gfx::RecordingDevice>(1024, 768);
    // Ownership moves into the display below, so the raw pointer has to be taken first; it is for
    // use only until TearDown.
    device = owned.get();
    DisplaySettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.aspectIndex = 0;
    ASSERT_TRUE(DisplayStartUpOnDevice(std::move(owned), settings));
  }
  void TearDown() override { DisplayTeardown(); }

  gfx::RecordingDevice* device = nullptr;
};

TEST_F(DisplayStartUpTest, SetsStatesInOrderThenLoadsProgramAndLayouts) {
  const std::vector<std::string> calls = device->CallStrings();
  // The whole list is compared, so an added, dropped or reordered start-up call fails here.
  const std::vector<std::string> expected = {
      "SetRenderState(CullMode, CW)",
      "SetRenderState(Lighting, false)",
      "SetRenderState(ZEnable, true)",
      "SetRenderState(AlphaTestEnable, true)",
      "SetRenderState(AlphaRef, 1)",
      "SetRenderState(AlphaFunc, GreaterEqual)",
      "SetRenderState(SrcBlend, SrcAlpha)",
      "SetRenderState(DestBlend, InvSrcAlpha)",
      "CreateEffect(Data\\2d.fx)",
      "CreateVertexDeclaration(layout#1)",
      "CreateVertexDeclaration(layout#2)",
      "CreateVertexDeclaration(layout#3)",
      "CreateVertexDeclaration(layout#4)",
      "CreateVertexDeclaration(layout#5)",
      "CreateVertexDeclaration(layout#6)",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u) << "blending stays off";
  ASSERT_NE(shared2DProgram, nullptr);
  uint32_t passes = 0;
  EXPECT_TRUE(shared2DProgram->SetTechnique("PosColTex2DAlpha"));
  EXPECT_TRUE(shared2DProgram->Begin(&passes));
  shared2DProgram->End();
  EXPECT_EQ(passes, 1u);
}

TEST_F(DisplayStartUpTest, LayoutsHaveTheSizesOfTheirVertices) {
  // Indexed by layout number, in bytes per vertex; a new or reordered layout needs its size in the
  // same place.
  const uint32_t sizes[VertexLayoutCount] = {16, 20, 28, 24, 28, 36};
  for (int32_t i = 0; i < VertexLayoutCount; ++i) {
    ASSERT_NE(GetVertexLayout(i), nullptr) << i;
    EXPECT_EQ(GetVertexLayout(i)->Size(), sizes[i]) << i;
  }
  EXPECT_EQ(GetVertexLayout(PosTColTex)->Elements()[0].usage, gfx::VertexUsage::PositionT);
  // Six layouts are numbered 0 to 5, so 6 is the first index past the end; both sides of the range
  // give null.
  EXPECT_EQ(GetVertexLayout(6), nullptr);
  EXPECT_EQ(GetVertexLayout(-1), nullptr);
}

TEST_F(DisplayStartUpTest, GeometryAndMatrixFollowTheLetterboxedPicture) {
  EXPECT_EQ(viewWidth, 1024.0f);
  // 1024 wide at 16:9 is 1024 * 9 / 16 = 576 high, which leaves 192 of the 768 rows outside the
  // picture.
  EXPECT_EQ(viewHeight, 576.0f);
  EXPECT_FLOAT_EQ(virtualScaleX, 0.8f);
  EXPECT_FLOAT_EQ(virtualScaleY, 0.8f);
  // Pixel size follows the full 768 rows, while the matrix below follows the 576 of the picture.
  EXPECT_EQ(GetPixelSize().y, 1.0f / 768.0f);
  EXPECT_FLOAT_EQ(GetOrthoMatrix().m[1][1], -2.0f / 576.0f);
  EXPECT_EQ(GetDisplaySettings().height, 768.0f) << "the settings the picture was made for";
}

TEST_F(DisplayStartUpTest, DeviceOperationsReachTheDevice) {
  // Drops the start-up calls but not the object numbering: six layouts took 1 to 6, so the target
  // below is target#7.
  device->ClearCalls();
  CTexture target;
  target.texture = device->CreateRenderTarget(16, 16, gfx::PixelFormat::A8R8G8B8);
  target.surface = target.texture->GetSurfaceLevel(0);
  EXPECT_TRUE(DeviceBeginScene());
  DeviceSetRenderTarget(&target);
  DeviceClearDepth(1.0f);
  DeviceClearColor(0x00FFFFFF);
  DeviceEndScene();
  DevicePresent();
  EXPECT_EQ(device->CallStrings(), (std::vector<std::string>{
                                       "CreateRenderTarget(16, 16, A8R8G8B8)",
                                       "BeginScene()",
                                       "SetRenderTarget(0, target#7)",
                                       "Clear(Depth, 0x00000000, 1)",
                                       "Clear(Target, 0x00FFFFFF, 0)",
                                       "EndScene()",
                                       "Present()",
                                   }));
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(DeviceReadBackBuffer(pixels)) << "a recording has no pixels";
}

TEST_F(DisplayStartUpTest, ProgramsLoadFromResourcesByIdOnly) {
  EXPECT_NE(LoadShaderProgram(ShaderId::TwoD, "any name"), nullptr);
  // The name matches a real effect file, yet the unknown id alone makes the load fail.
  EXPECT_EQ(LoadShaderProgram(ShaderId{99999}, "Data\\2d.fx"), nullptr);
}

TEST(DisplayTeardown, IsSafeWithoutAStartUpAndLeavesNothingBehind) {
  DisplayTeardown();
  EXPECT_EQ(GetDevice(), nullptr);
  EXPECT_EQ(GetVertexLayout(PosCol), nullptr);
  EXPECT_EQ(shared2DProgram, nullptr);
}

}  // namespace
