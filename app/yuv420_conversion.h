#pragma once
#include <cstddef>
#include <cstdint>

// RGBA8 pictures (top row first) as yuv420p video frames: the Y plane, then
// U and V at half width and height, 1.5 bytes a pixel. Limited-range
// BT.601, each chroma sample from its 2 x 2 pixels, in integers rounded as
// the encoder's own conversion of RGBA input rounds.

// Even widths and heights only: every chroma sample has its four pixels.
inline bool ConvertsToYuv420(uint32_t width, uint32_t height) {
  return width % 2 == 0 && height % 2 == 0 && width && height;
}
inline size_t Yuv420Size(uint32_t width, uint32_t height) { return size_t{width} * height * 3 / 2; }

// Writes the planes of the picture into `yuv` (Yuv420Size bytes).
void ConvertToYuv420(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* yuv);
