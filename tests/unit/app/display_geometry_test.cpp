// The picture's geometry for each display mode and aspect choice.
#include <gtest/gtest.h>

#include "app/display_geometry.h"
#include "render/view.h"

namespace {

TEST(PictureGeometry, FollowsTheModeAndLetterboxesFourToThree) {
  struct Case {
    float width, height;
    int32_t aspect;
    float viewHeight, scaleX, scaleY;
  };
  const Case cases[] = {
      {1280, 720, 1, 720, 1.0f, 1.0f},
      {1024, 768, 0, 576, 0.8f, 0.8f},            // bands of 96 pixels
      {1280, 1024, 0, 819.2f, 1.0f, 1.1377778f},
      {1920, 1200, 1, 1200, 1.5f, 1.6666666f},     // 16:9 stretched onto 16:10
      {1920, 1200, 2, 1200, 1.5f, 1.6666666f},
      {800, 600, 0, 450, 0.625f, 0.625f},
  };
  for (const Case& c : cases) {
    const PictureGeometry g = ComputePictureGeometry(c.width, c.height, c.aspect);
    EXPECT_EQ(g.viewWidth, c.width);
    EXPECT_FLOAT_EQ(g.viewHeight, c.viewHeight) << c.width << " x " << c.height << " aspect " << c.aspect;
    EXPECT_FLOAT_EQ(g.virtualScaleX, c.scaleX);
    EXPECT_FLOAT_EQ(g.virtualScaleY, c.scaleY);
    EXPECT_EQ(g.pixelSize.x, 1.0f / c.width);
    EXPECT_EQ(g.pixelSize.y, 1.0f / c.height) << "of the mode, not of the picture";
  }
  // Whole where it must be: render targets truncate it to pixels.
  EXPECT_EQ(ComputePictureGeometry(1024, 768, 0).viewHeight, 576.0f);
}

TEST(PictureGeometry, OrthographicMatrixMapsPixelsOntoClipSpace) {
  const Matrix4 m = MakeOrthoMatrix(1280, 576);
  const Matrix4 expected(2.0f / 1280, 0, 0, 0, 0, -2.0f / 576, 0, 0, 0, 0, -0.001f, 0, -1, 1, 0, 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], expected.m[r][c]) << r << ", " << c;
  // (x, y) = (1280, 576) as a row vector lands on (+1, -1): the bottom-right corner.
  EXPECT_FLOAT_EQ(1280 * m.m[0][0] + m.m[3][0], 1.0f);
  EXPECT_FLOAT_EQ(576 * m.m[1][1] + m.m[3][1], -1.0f);
}

TEST(PictureGeometry, PictureInModeMatrixPutsPicturePixelsBetweenTheBands) {
  // 1024 x 768 "4:3": the 576 rows of the picture land on mode rows 96..672.
  const Matrix4 m = MakePictureInModeOrthoMatrix(1024, 576, 768);
  const auto modeRow = [&](float pictureRow) { return (1.0f - (pictureRow * m.m[1][1] + m.m[3][1])) * 768 / 2; };
  EXPECT_FLOAT_EQ(modeRow(0), 96.0f);
  EXPECT_FLOAT_EQ(modeRow(576), 672.0f);
  EXPECT_FLOAT_EQ(modeRow(40.5f), 136.5f) << "whole pixels stay whole";
  EXPECT_FLOAT_EQ(1024 * m.m[0][0] + m.m[3][0], 1.0f);
  // Without bands it is the picture's own matrix, bit for bit.
  const Matrix4 filled = MakePictureInModeOrthoMatrix(1280, 720, 720);
  const Matrix4 picture = MakeOrthoMatrix(1280, 720);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(filled.m[r][c], picture.m[r][c]) << r << ", " << c;
}

TEST(PictureGeometry, WindowLargerThanScreenIsCentredAtNegatives) {
  const WindowPosition inside = CentredWindowPosition(1920, 1080, 1280, 720);
  EXPECT_EQ(inside.x, 320);
  EXPECT_EQ(inside.y, 180);
  const WindowPosition larger = CentredWindowPosition(1280, 720, 1920, 1200);
  EXPECT_EQ(larger.x, -320);
  EXPECT_EQ(larger.y, -240);
  const WindowPosition odd = CentredWindowPosition(1024, 768, 1025.9f, 769);
  EXPECT_EQ(odd.x, 0) << "the mode's size is truncated first, the halving rounds toward zero";
  EXPECT_EQ(odd.y, 0);
}

}  // namespace
