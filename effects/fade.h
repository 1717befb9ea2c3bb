#pragma once
#include <cstdint>

// Helpers of the 2D scenes, whose images are drawn white with only the
// alpha varying.

inline float Clamp01(float x) { return x <= 0.0f ? 0.0f : (x >= 1.0f ? 1.0f : x); }

// An alpha value of 0..255 as a byte, truncated toward zero.
inline uint32_t AlphaByte(float alpha) { return static_cast<uint32_t>(static_cast<int32_t>(alpha)) & 0xFFu; }

inline uint32_t WhiteWithAlpha(uint32_t alphaByte) { return (alphaByte << 24) | 0x00FFFFFFu; }
