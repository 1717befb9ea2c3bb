#include "app/display.h"

#include <cstdlib>
#include <string>

#include "app/display_geometry.h"
#include "app/display_modes.h"
#include "app/setup_dialog.h"
#include "platform/gfx/gl_device.h"
#include "platform/os/report.h"

namespace {

// The video system stands where the graphics interface object stood: made
// first, released last.
std::unique_ptr<gfx::VideoSystem> videoSystem;

// Samples per pixel of every picture, until the command line and the dialog
// choose them: KELVANE_ANTIALIAS=N; unset or 0, one.
uint32_t SamplesPerPixel() {
  const char* samples = std::getenv("KELVANE_ANTIALIAS");
  return samples ? static_cast<uint32_t>(std::strtoul(samples, nullptr, 10)) : 0;
}

void SetPictureGeometry(const DisplaySettings& settings) {
  ::SetPictureGeometry(settings.width, settings.height, settings.aspectIndex);
}

// Everything once the device exists: its start-up states and shared
// objects, the hidden cursor, then the vertex layouts.
void StartUpOnDevice(std::unique_ptr<gfx::Device> device, bool hideCursor) {
  InstallDevice(std::move(device));
  PrepareDevice();
  if (hideCursor && videoSystem) videoSystem->ShowCursor(false);
  CreateVertexLayouts();
}

}  // namespace

bool DisplayStartUp() {
  std::string error;
  videoSystem = gfx::VideoSystem::Open(&error);
  if (!videoSystem) {
    os::Report(error);
    return false;
  }
  EnumerateDisplayModes();
  if (!RunSetupDialog()) return false;
  const DisplaySettings& settings = GetDisplaySettings();
  SetPictureGeometry(settings);
  // A window of the mode's size, centred; the full screen asks for 60 Hz.
  gfx::WindowOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  options.fullscreen = !settings.windowed;
  options.refreshRate = 60;
  options.vsync = settings.vsync;
  options.samples = SamplesPerPixel();
  int screenWidth = 0, screenHeight = 0;
  if (settings.windowed && videoSystem->GetScreenSize(&screenWidth, &screenHeight)) {
    const WindowPosition at = CentredWindowPosition(screenWidth, screenHeight, settings.width, settings.height);
    options.x = at.x;
    options.y = at.y;
  }
  // The window and its device come together.
  std::unique_ptr<gfx::Device> device = videoSystem->CreateWindowedDevice(options, &error);
  if (!device) {
    os::Report(error);
    return false;
  }
  StartUpOnDevice(std::move(device), true);
  return true;
}

bool DisplayStartUpHeadless(const DisplaySettings& settings) {
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  gfx::HeadlessOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  options.samples = SamplesPerPixel();
  std::string error;
  std::unique_ptr<gfx::Device> device = gfx::CreateHeadlessDevice(options, &error);
  if (!device) {
    os::Report(error);
    return false;
  }
  StartUpOnDevice(std::move(device), false);
  return true;
}

bool DisplayStartUpOnDevice(std::unique_ptr<gfx::Device> device, const DisplaySettings& settings) {
  if (!device) return false;
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  StartUpOnDevice(std::move(device), false);
  return true;
}

void DisplayTeardown() {
  ReleaseDeviceContext();
  videoSystem.reset();
}
