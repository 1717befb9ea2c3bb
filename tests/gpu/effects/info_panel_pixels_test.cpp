// An information panel's pixels on a picture of the virtual screen's own
// size: every texel of the image on exactly one pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/info_text.h"
#include "tests/support/effects/headless_scene.h"
#include "tests/support/effects/scene_data.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/render/headless_display.h"

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 720;
// The panel's corner (50, 50) plus half a pixel puts its edges between
// pixels 50 and 51: under the device's pixel-centre convention the image
// starts on pixel 51, each texel sampled at its centre.
constexpr uint32_t kLeft = 51, kTop = 51;

class InfoPanelPixels : public scenetest::HeadlessScene {
 protected:
  static void SetUpTestSuite() { StartScene(rendertest::Mode(kWidth, kHeight)); }
  void SetUp() override {
    HeadlessScene::SetUp();
    infoTextCount = 0;
  }
};

uint32_t Rgb(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) {
  return gfxtest::PixelAt(rgba, kWidth, x, y) & 0xFFFFFFu;
}

TEST_F(InfoPanelPixels, FirstPanelLandsTexelForTexelOnItsPixels) {
  // The first panel's stand-in image differs from texel to texel, so any
  // half-pixel slip blends neighbours and shows.
  CInfoText panel;
  panel.fade = 3.0f;
  const std::vector<uint8_t> rgba = DrawOnBackBuffer([&] { panel.Render(); });
  ASSERT_EQ(rgba.size(), size_t{kWidth} * kHeight * 4);
  int wrong = 0;
  for (uint32_t y = 0; y < 128; ++y) {
    for (uint32_t x = 0; x < 512; ++x) {
      const uint32_t expected = scenetest::PatternTexel(x, y) & 0xFFFFFFu;
      if (Rgb(rgba, kLeft + x, kTop + y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "texel (" << x << ", " << y << ") on pixel (" << kLeft + x << ", " << kTop + y << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // Nothing outside it.
  for (uint32_t i = 0; i < 512; i += 7) {
    EXPECT_EQ(Rgb(rgba, kLeft + i, kTop - 1), 0u);
    EXPECT_EQ(Rgb(rgba, kLeft + i, kTop + 128), 0u);
  }
  for (uint32_t j = 0; j < 128; j += 7) {
    EXPECT_EQ(Rgb(rgba, kLeft - 1, kTop + j), 0u);
    EXPECT_EQ(Rgb(rgba, kLeft + 512, kTop + j), 0u);
  }
}

TEST_F(InfoPanelPixels, HalfWipedPanelIsOpaqueOnTheLeftAndGoneOnTheRight) {
  CInfoText panel;
  panel.fade = 1.0f;
  const std::vector<uint8_t> rgba = DrawOnBackBuffer([&] { panel.Render(); });
  EXPECT_EQ(Rgb(rgba, kLeft, kTop + 50), scenetest::PatternTexel(0, 50) & 0xFFFFFFu);
  EXPECT_EQ(Rgb(rgba, kLeft + 511, kTop + 50), 0u);
}

}  // namespace
