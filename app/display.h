#pragma once
#include <memory>

#include "app/display_request.h"
#include "app/display_settings.h"
#include "platform/gfx/device.h"
#include "render/device_context.h"
#include "render/view.h"

// How an interactive start-up ended.
enum class StartUp {
  Ready,
  Cancelled,  // the dialog was left with "Exit"
  Failed,     // no display, window or device (the reason went to stderr)
};

// Interactive start-up: video system, setup dialog (unless the request gives
// something), picture geometry, window and device, start-up render states,
// the 2D program, the orthographic matrix, hidden cursor, vertex layouts.
StartUp DisplayStartUp(const DisplayRequest& request = {});
// The same without a dialog or window: an off-screen back buffer of the
// settings' size on an EGL context. For tests and captures.
bool DisplayStartUpHeadless(const DisplaySettings& settings);
// The steps after the device exists, on a device made by the caller (a
// recording device in unit tests). Takes ownership of the device.
bool DisplayStartUpOnDevice(std::unique_ptr<gfx::Device> device, const DisplaySettings& settings);
// Releases everything in reverse; safe after a failed or no start-up.
void DisplayTeardown();
