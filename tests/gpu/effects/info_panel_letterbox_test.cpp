// An information panel over a letterboxed picture: drawn in the picture's
// rectangle, so it looks as it does on a picture that fills its mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/info_text.h"
#include "tests/support/effects/headless_scene.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/render/headless_display.h"

namespace {

// "4:3" at 1024 x 768: a 1024 x 576 picture between two bands of 96 pixels.
constexpr uint32_t kWidth = 1024, kHeight = 768, kBand = 96;

class InfoPanelLetterbox : public scenetest::HeadlessScene {
 protected:
  static void SetUpTestSuite() { StartScene(rendertest::Mode(kWidth, kHeight, 0)); }
  void SetUp() override {
    HeadlessScene::SetUp();
    infoTextCount = 0;
  }
};

TEST_F(InfoPanelLetterbox, PanelKeepsItsSizeAndMovesDownByTheBand) {
  CInfoText panel;
  panel.fade = 3.0f;
  const std::vector<uint8_t> rgba = DrawOnBackBuffer([&] { panel.Render(); });
  ASSERT_EQ(rgba.size(), size_t{kWidth} * kHeight * 4);
  // Every lit pixel's box. On a 1024 x 576 picture filling its mode, the
  // 512 x 128 panel at (50, 50) is 409 x 102 pixels from (40, 40) (0.8
  // pixels a unit, snapped toward zero), drawn from pixel 41 on by the
  // half-pixel offset.
  uint32_t x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      if ((gfxtest::PixelAt(rgba, kWidth, x, y) & 0xFFFFFFu) == 0) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
  }
  EXPECT_EQ(x0, 41u);
  EXPECT_EQ(x1, 41u + 409u);
  EXPECT_EQ(y0, 41u + kBand);
  EXPECT_EQ(y1, 41u + 102u + kBand) << "102 pixels tall, not stretched to the mode's height";
}

}  // namespace
