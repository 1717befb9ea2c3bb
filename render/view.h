#pragma once
#include <cstdint>

#include "render/math.h"

// The virtual screen on which 2D elements are laid out: origin top-left,
// y downward, whatever the picture's pixel size.
inline constexpr float VirtualWidth = 1280.0f;
inline constexpr float VirtualHeight = 720.0f;

// Picture geometry, set by the display start-up: the picture area in pixels
// and the factors from virtual units to pixels.
extern float viewWidth;
extern float viewHeight;
extern float virtualScaleX;
extern float virtualScaleY;
// The display mode's height in pixels; taller than the picture when it is
// letterboxed.
extern float modeHeight;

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

// The height of each band above and below a letterboxed picture in the
// display mode, 0 when the picture fills the mode.
float LetterboxBand();

// Sets the globals above and the pixel size for a mode.
void SetPictureGeometry(float width, float height, int32_t aspectIndex);
// (1 / display width, 1 / display height): one pixel of the display mode.
const Vector2& GetPixelSize();

// Pixels with y down onto clip space: x 0..viewWidth to -1..+1, y
// 0..viewHeight to +1..-1, z 0 to depth 0 (right-handed, near 0, far 1000).
Matrix4 MakeOrthoMatrix(float viewWidth, float viewHeight);
// The same picture pixels onto the picture's rectangle of a display mode
// modeHeight pixels tall, for drawing on the back buffer: y 0..viewHeight
// lands on the mode's rows between the two letterbox bands. Equal to
// MakeOrthoMatrix when the picture fills the mode.
Matrix4 MakePictureInModeOrthoMatrix(float viewWidth, float viewHeight, float modeHeight);
