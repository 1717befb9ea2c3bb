#include "render/view.h"

// Until a start-up sets them: the geometry of the default 1280 x 720 mode.
float viewWidth = VirtualWidth;
float viewHeight = VirtualHeight;
float virtualScaleX = 1.0f;
float virtualScaleY = 1.0f;
float modeHeight = VirtualHeight;

namespace {
Vector2 pixelSize(1.0f / 1280.0f, 1.0f / 720.0f);
}  // namespace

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

void SetPictureGeometry(float width, float height, int32_t aspectIndex) {
  const PictureGeometry g = ComputePictureGeometry(width, height, aspectIndex);
  viewWidth = g.viewWidth;
  viewHeight = g.viewHeight;
  virtualScaleX = g.virtualScaleX;
  virtualScaleY = g.virtualScaleY;
  modeHeight = height;
  pixelSize = g.pixelSize;
}

const Vector2& GetPixelSize() { return pixelSize; }

float LetterboxBand() { return (modeHeight - viewHeight) * 0.5f; }

Matrix4 MakeOrthoMatrix(float viewWidth, float viewHeight) {
  // Off-centre, right-handed: left 0, right viewWidth, bottom viewHeight,
  // top 0, near 0, far 1000.
  return Matrix4(2.0f / viewWidth, 0.0f, 0.0f, 0.0f,
                 0.0f, -2.0f / viewHeight, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f / (0.0f - 1000.0f), 0.0f,
                 -1.0f, 1.0f, 0.0f, 1.0f);
}

Matrix4 MakePictureInModeOrthoMatrix(float viewWidth, float viewHeight, float modeHeight) {
  const float band = (modeHeight - viewHeight) * 0.5f;
  Matrix4 m = MakeOrthoMatrix(viewWidth, modeHeight);
  m.m[3][1] = 1.0f - 2.0f * band / modeHeight;
  return m;
}
