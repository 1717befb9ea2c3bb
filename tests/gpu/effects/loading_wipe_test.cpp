/*
 * Checks the shape and place of the loading screen's white wipe by reading single pixels back from
 * a headless picture. The display is started once for the suite, while each case gets a fresh
 * CDemo and a CLoading that has already expired. Draw sets the wipe's position directly, renders
 * one scene and returns its pixels, which the test compares with the colours listed for that
 * position.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "app/display.h"
#include "core/demo.h"
#include "effects/loading.h"
#include "support/core/isolated_registry.h"
#include "tests/support/effects/scene_data.h"
#include "tests/support/core/case_name.h"

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;  // half a virtual unit per pixel

// The loading screen alone (its arrows are drawn by the sequencer, not
// here) on a headless picture, wiping.
class LoadingWipe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so it is there before the display starts and outlives its teardown.
    static scenetest::SceneData data;
    DisplaySettings settings;
    settings.width = static_cast<float>(kWidth);
    settings.height = static_cast<float>(kHeight);
    ASSERT_TRUE(DisplayStartUpHeadless(settings));
  }
  static void TearDownTestSuite() { DisplayTeardown(); }

  void SetUp() override {
    {
      // In place only while CDemo is constructed, so the sequencer gets no loading screen and the
      // one made below is the only one.
      IsolatedRegistry noLoadingScreen;
      demo = std::make_unique<CDemo>();
    }
    loading = std::make_unique<CLoading>();
    loading->OnExpire();
  }
  void TearDown() override {
    // Reverse order of creation: the screen goes while its sequencer still exists.
    loading.reset();
    demo.reset();
  }

  std::vector<uint8_t> Draw(float wipeX) {
    loading->wipeX = wipeX;
    EXPECT_TRUE(DeviceBeginScene());
    loading->Render();
    DeviceEndScene();
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(DeviceReadBackBuffer(rgba));
    return rgba;
  }

  std::unique_ptr<CDemo> demo;
  std::unique_ptr<CLoading> loading;
};

struct Point {
  uint32_t x, y;
  uint32_t rgb;
};

struct WipeCase {
  const char* name;
  float wipeX;
  std::vector<Point> points;
};

// GoogleTest finds this by argument type and prints the position instead of the struct's raw
// bytes.
void PrintTo(const WipeCase& c, std::ostream* out) { *out << "wipeX " << c.wipeX; }

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kBar = scenetest::kBarColour & 0xFFFFFF;

class LoadingWipeAt : public LoadingWipe, public ::testing::WithParamInterface<WipeCase> {};

// At wipeX 1024 the tip is at pixel 512; on row 90, 90 rows above it, the edge is at 602, so 598
// is still black and 606 white.
TEST_P(LoadingWipeAt, TipPointsLeftAndTheBodyFollows) {
  const std::vector<uint8_t> rgba = Draw(GetParam().wipeX);
  ASSERT_EQ(rgba.size(), size_t{kWidth} * kHeight * 4);
  for (const Point& p : GetParam().points) {
    // Four bytes a pixel, row by row: (516, 180) starts at byte (180 * 640 + 516) * 4 = 462864.
    // Alpha is left out of the comparison.
    const uint8_t* px = &rgba[(size_t{p.y} * kWidth + p.x) * 4];
    const uint32_t rgb = uint32_t{px[0]} << 16 | uint32_t{px[1]} << 8 | px[2];
    EXPECT_EQ(rgb, p.rgb) << "(" << p.x << ", " << p.y << ")";
  }
}

// Pixels, at half a unit each: the tip at (wipeX / 2, 180), its edges
// rising and falling one pixel per pixel to the upright edge 180 pixels
// further right, the body beyond it.
INSTANTIATE_TEST_SUITE_P(
    Positions, LoadingWipeAt,
    ::testing::Values(
        WipeCase{"OffScreen", 5120.0f, {{20, 20, kBlack}, {636, 180, kBlack}, {636, 356, kBlack}, {300, 175, kBar}}},
        WipeCase{"Entering", 1024.0f,
                 {{508, 180, kBlack}, {516, 180, kWhite}, {598, 90, kBlack}, {606, 90, kWhite},
                  {628, 300, kBlack}, {636, 300, kWhite}, {636, 2, kBlack}, {300, 175, kBar}}},
        WipeCase{"Crossing", 200.0f,
                 {{96, 180, kBlack}, {104, 180, kWhite}, {256, 20, kBlack}, {264, 20, kWhite},
                  {256, 340, kBlack}, {264, 340, kWhite}, {284, 1, kWhite}, {284, 358, kWhite},
                  {638, 1, kWhite}, {638, 358, kWhite}, {300, 175, kWhite}}},
        WipeCase{"Covering", -360.0f,
                 {{0, 0, kWhite}, {639, 0, kWhite}, {0, 359, kWhite}, {639, 359, kWhite}, {320, 180, kWhite},
                  {300, 175, kWhite}}}),
    CaseName());

}  // namespace
