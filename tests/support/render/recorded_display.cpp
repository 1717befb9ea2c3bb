/*
 * Starts the display on a gfx::RecordingDevice when constructed and tears it down when destroyed,
 * whether or not the start succeeded.
 */
#include "tests/support/render/recorded_display.h"

#include <memory>

#include "app/display.h"
#include "platform/gfx/recording_device.h"

namespace rendertest {

RecordedDisplay::RecordedDisplay(const DisplaySettings& settings)
    : started(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(), settings)) {}

RecordedDisplay::~RecordedDisplay() { DisplayTeardown(); }

}  // namespace rendertest
