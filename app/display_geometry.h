#pragma once
#include <cstdint>

#include "render/math.h"

// The picture's geometry for a display mode of width x height pixels and an
// aspect choice (0 = "4:3", 1 = "16:9", 2 = "16:10"). With "4:3" the picture
// keeps 16:9 proportions inside the mode, leaving bands above and below;
// the other choices fill the mode.
struct PictureGeometry {
  float viewWidth;
  float viewHeight;
  float virtualScaleX;  // viewWidth / 1280
  float virtualScaleY;  // viewHeight / 720
  Vector2 pixelSize;    // (1 / width, 1 / height) of the mode, not the picture
};

PictureGeometry ComputePictureGeometry(float width, float height, int32_t aspectIndex);

// Pixels with y down onto clip space: x 0..viewWidth to -1..+1, y
// 0..viewHeight to +1..-1, z 0 to depth 0 (right-handed, near 0, far 1000).
Matrix4 MakeOrthoMatrix(float viewWidth, float viewHeight);

// Top-left corner that centres a window of the mode's size on the screen,
// in signed integers: negative when the mode is larger than the screen.
struct WindowPosition {
  int x;
  int y;
};
WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, float width, float height);
