#include "app/display_geometry.h"

PictureGeometry ComputePictureGeometry(float width, float height, int32_t aspectIndex) {
  // Double precision so a letterboxed height comes out whole where it
  // should (1024 x 768 gives exactly 576), stored as 32-bit floats.
  const double w = width;
  const double h = height;
  PictureGeometry g;
  g.viewWidth = width;
  g.viewHeight = aspectIndex == 0 ? static_cast<float>(h / (w / h)) : height;
  g.virtualScaleX = static_cast<float>(w / 1280.0);
  g.virtualScaleY = static_cast<float>(static_cast<double>(g.viewHeight) / 720.0);
  g.pixelSize = Vector2(static_cast<float>(1.0 / w), static_cast<float>(1.0 / h));
  return g;
}

Matrix4 MakeOrthoMatrix(float viewWidth, float viewHeight) {
  // Off-centre, right-handed: left 0, right viewWidth, bottom viewHeight,
  // top 0, near 0, far 1000.
  return Matrix4(2.0f / viewWidth, 0.0f, 0.0f, 0.0f,
                 0.0f, -2.0f / viewHeight, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f / (0.0f - 1000.0f), 0.0f,
                 -1.0f, 1.0f, 0.0f, 1.0f);
}

WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, float width, float height) {
  return {(screenWidth - static_cast<int>(width)) / 2, (screenHeight - static_cast<int>(height)) / 2};
}
