/*
 * Keeps one byte per key; masking with 0xFF keeps every index inside the 256 entries, whatever
 * code comes in.
 */
#include "app/keyboard.h"

#include <cstring>

uint8_t keyDown[256] = {};

uint8_t IsKeyDown(int virtualKey) { return keyDown[virtualKey & 0xFF]; }

void OnKeyDown(int virtualKey) { keyDown[virtualKey & 0xFF] = 1; }

void OnKeyUp(int virtualKey) { keyDown[virtualKey & 0xFF] = 0; }

void ReleaseAllKeys() { std::memset(keyDown, 0, sizeof keyDown); }

bool IsSpeedUpKeyHeld() { return IsKeyDown(vk::Space) != 0; }
