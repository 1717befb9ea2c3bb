#pragma once
#include <cstddef>
#include <cstdint>

// RGBA8 pictures (top row first) as yuv420p video frames: the Y plane, then
// U and V at half width and height, 1.5 bytes a pixel. Limited range, each
// chroma sample from its 2 x 2 pixels, in integers rounded as the encoder's
// own conversion of RGBA input rounds.

// The coefficients from RGB to YUV: BT.709 for HD pictures, BT.601 below,
// as players guess for a video that does not say (the capture says it too).
enum class ColourMatrix { Bt601, Bt709 };

// HD: 1280 wide or more, or taller than the 576 lines of SD video.
inline ColourMatrix MatrixForSize(uint32_t width, uint32_t height) {
  return width >= 1280 || height > 576 ? ColourMatrix::Bt709 : ColourMatrix::Bt601;
}

// Even widths and heights only: every chroma sample has its four pixels.
inline bool ConvertsToYuv420(uint32_t width, uint32_t height) {
  return width % 2 == 0 && height % 2 == 0 && width && height;
}
inline size_t Yuv420Size(uint32_t width, uint32_t height) { return size_t{width} * height * 3 / 2; }

// Writes the planes of the picture into `yuv` (Yuv420Size bytes).
void ConvertToYuv420(const uint8_t* rgba, uint32_t width, uint32_t height, ColourMatrix matrix, uint8_t* yuv);
