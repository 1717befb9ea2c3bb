#pragma once
#include <cstdint>

// Key state by Windows virtual-key code (Escape 27, space 0x20, 'A'..'Z',
// '0'..'9', ...): 1 while down. The event loop writes it between frames.
extern uint8_t keyDown[256];

uint8_t IsKeyDown(int virtualKey);
void OnKeyDown(int virtualKey);
void OnKeyUp(int virtualKey);
// Losing focus would otherwise leave held keys stuck down.
void ReleaseAllKeys();
// Holding Space runs the presentation four times as fast.
bool IsSpeedUpKeyHeld();

namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
              Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20,
              Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26,
              Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, Decimal = 0x6E, F1 = 0x70,
              F12 = 0x7B, OemPeriod = 0xBE;
}  // namespace vk
