#pragma once
#include <cstdint>

// What the user chose in the setup dialog (or what a headless run asks for).
struct DisplaySettings {
  float width = 1280.0f;
  float height = 720.0f;
  int32_t aspectIndex = 1;  // 0 = "4:3", 1 = "16:9", 2 = "16:10"
  bool windowed = true;
  bool vsync = false;
};

DisplaySettings& GetDisplaySettings();
