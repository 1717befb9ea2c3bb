/*
 * Brings up the display in three ways that meet in StartUpOnDevice: interactively with a window,
 * off-screen, or on a device the caller made. Each path fills the shared display settings and sets
 * the picture geometry from them before the device is installed. Only the interactive path opens
 * the video system, so videoSystem stays null after the other two unless an interactive start-up
 * came before. DisplayTeardown undoes whichever path ran.
 */
#include "app/display.h"

#include <optional>
#include <string>

#include "app/display_geometry.h"
#include "app/display_modes.h"
#include "app/setup_dialog.h"
#include "data/resource_ids.h"
#include "platform/formats/png_decoder.h"
#include "platform/gfx/gl_device.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"

namespace {

// The video system stands where the graphics interface object stood: made
// first, released last.
std::unique_ptr<gfx::VideoSystem> videoSystem;

// The embedded 16 x 16 picture the window manager shows for the window;
// none when it is missing or damaged.
std::optional<gfx::ImageData> LoadWindowIcon() {
  const os::ResourceBytes bytes = os::FindResource(IdNumber(ResourceId::WindowIcon), "ICON");
  if (!bytes.data) return std::nullopt;
  return formats::DecodePng(bytes.data, bytes.size);
}

// The leading :: is needed: this overload hides the global three-argument function from
// unqualified calls in this namespace.
void SetPictureGeometry(const DisplaySettings& settings) {
  ::SetPictureGeometry(settings.width, settings.height, settings.aspectIndex);
}

// Everything once the device exists: its start-up states and shared
// objects, the hidden cursor, then the vertex layouts.
void StartUpOnDevice(std::unique_ptr<gfx::Device> device, bool hideCursor) {
  InstallDevice(std::move(device));
  PrepareDevice();
  // Without a video system there is no cursor to hide, hence the second test.
  if (hideCursor && videoSystem) videoSystem->ShowCursor(false);
  CreateVertexLayouts();
}

}  // namespace

StartUp DisplayStartUp(const DisplayRequest& request) {
  std::string error;
  videoSystem = gfx::VideoSystem::Open(&error);
  if (!videoSystem) {
    os::Report(error);
    return StartUp::Failed;
  }
  // The table must be filled before SettingsForRequest looks a request up in it.
  EnumerateDisplayModes();
  DisplaySettings& settings = GetDisplaySettings();
  if (!request.Given()) {
    const DialogResult chosen = RunSetupDialog(request.samples.value_or(0));
    // Leaving by Exit is a choice, not an error; any result other than Run or Exit counts as a
    // failure.
    if (chosen != DialogResult::Run) return chosen == DialogResult::Exit ? StartUp::Cancelled : StartUp::Failed;
  } else if (!SettingsForRequest(request, GetAdapterTable(), settings, error)) {
    os::Report(error);
    return StartUp::Failed;
  }
  int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
  if (!videoSystem->GetScreenBounds(settings.display, &screenX, &screenY, &screenWidth, &screenHeight)) {
    os::Report("there is no display " + std::to_string(settings.display) + " to open the window on");
    return StartUp::Failed;
  }
  SetPictureGeometry(settings);
  // A window of the mode's size, centred on its display.
  gfx::WindowOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  options.fullscreen = !settings.windowed;
  options.refreshRate = settings.refreshRate;
  options.vsync = settings.vsync;
  options.display = settings.display;
  options.title = kWindowTitle;
  const std::optional<gfx::ImageData> icon = LoadWindowIcon();
  // options.icon points into the local icon, which must therefore outlive the CreateWindowedDevice
  // call.
  if (icon) options.icon = &*icon;
  const WindowPosition at = CentredWindowPosition(screenWidth, screenHeight, settings.width, settings.height);
  // The centred position is relative to the display, so its origin is added: on a 1920-wide
  // display starting at x 1920, an 800-wide window lands at 1920 + 560 = 2480.
  options.x = screenX + at.x;
  options.y = screenY + at.y;
  options.samples = settings.samples;
  // The window and its device come together.
  std::unique_ptr<gfx::Device> device = videoSystem->CreateWindowedDevice(options, &error);
  if (!device) {
    os::Report(error);
    return StartUp::Failed;
  }
  StartUpOnDevice(std::move(device), true);
  return StartUp::Ready;
}

bool DisplayStartUpHeadless(const DisplaySettings& settings) {
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  gfx::HeadlessOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  options.samples = settings.samples;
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
  // A null device is refused before the shared settings are touched.
  if (!device) return false;
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  StartUpOnDevice(std::move(device), false);
  return true;
}

// The device context goes first because its device may have come from the video system; resetting
// a null videoSystem does nothing.
void DisplayTeardown() {
  ReleaseDeviceContext();
  videoSystem.reset();
}
