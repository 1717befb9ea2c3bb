#pragma once
#include <cstdint>

// The caption of the setup dialog and of the presentation's window.
constexpr const char* kWindowTitle = "Kelvane 2008 - Qarn";

// What the user chose in the setup dialog (or what a headless run asks for).
struct DisplaySettings {
  float width = 1280.0f;
  float height = 720.0f;
  int32_t aspectIndex = 1;  // 0 = "4:3", 1 = "16:9", 2 = "16:10"
  bool windowed = true;
  bool vsync = false;
  uint32_t refreshRate = 60;  // asked for in full screen
  int32_t display = 0;        // the video system's display the window opens on
  // Anti-aliasing: samples per pixel of every picture; 0 for one (off).
  uint32_t samples = 0;
};

DisplaySettings& GetDisplaySettings();
