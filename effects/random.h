#pragma once
#include <cstdint>

// The scenes' random numbers. Each class that wants them owns one
// process-wide generator that is never reseeded, so its instances come out
// the same on every run as long as they draw in the same order.
struct CRandom {
  static constexpr uint32_t kInitialState = 0x19730918u;

  // One raw draw, 0..65535.
  uint32_t Next() {
    state = state * 214013u + 2531011u;
    return state >> 16;
  }
  // x scaled by one draw: 0 to x inclusive.
  float RandomRange(float x) { return x * static_cast<float>(Next()) / 65535.0f; }

  uint32_t state = kInitialState;
};
