/*
 * Checks how a partly filled display request becomes complete display settings. Each test
 * describes its displays with a fake, enumerates them into the adapter table, and hands that table
 * to SettingsForRequest or to the setup dialog's model. What a request leaves open is filled from
 * what the dialog would preselect, so a request can fail only where there is nothing to preselect.
 */
#include "app/display_request.h"

#include <gtest/gtest.h>

#include <string>

#include "app/display_modes.h"
#include "app/setup_dialog_model.h"
#include "support/app/fake_displays.h"

namespace {

// GetAdapterTable takes no argument, so the enumeration has to come first for the table to
// describe these displays.
const AdapterTable& Adapters(const FakeDisplays& displays) {
  EnumerateDisplayModes(displays);
  return GetAdapterTable();
}

TEST(DisplayRequest, WhatIsNotGivenIsWhatTheDialogPreselects) {
  FakeDisplays displays;
  displays.Add("Radeon", 1920, 1200).modes = Modes({{1280, 720}, {1920, 1200}});
  struct Case {
    const char* name;
    DisplayRequest request;
    DisplaySettings expected;
  };
  DisplayRequest fullscreen;
  fullscreen.fullscreen = true;
  DisplayRequest mode;
  // The third number is the refresh rate: 75 here ends up as refreshRate 75, while a request
  // without a mode gets 60.
  mode.mode = DisplayRequest::Mode{1280, 720, 75};
  mode.aspectIndex = 1;
  mode.vsync = true;
  mode.display = 0;
  mode.samples = 4;
  const Case cases[] = {
      // The desktop's mode and aspect, windowed, no vsync, the first display.
      {"fullscreen only", fullscreen, {1920.0f, 1200.0f, 2, false, false, 60, 0}},
      {"the rest", mode, {1280.0f, 720.0f, 1, true, true, 75, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaySettings settings;
    std::string error;
    ASSERT_TRUE(SettingsForRequest(c.request, Adapters(displays), settings, error)) << error;
    EXPECT_EQ(settings.width, c.expected.width);
    EXPECT_EQ(settings.height, c.expected.height);
    EXPECT_EQ(settings.aspectIndex, c.expected.aspectIndex);
    EXPECT_EQ(settings.windowed, c.expected.windowed);
    EXPECT_EQ(settings.vsync, c.expected.vsync);
    EXPECT_EQ(settings.refreshRate, c.expected.refreshRate);
    EXPECT_EQ(settings.display, c.expected.display);
    EXPECT_EQ(settings.samples, c.expected.samples);
  }
}

TEST(DisplayRequest, WithoutAModeToOfferOnlyAGivenSizeWillDo) {
  FakeDisplays displays;
  displays.Add("Tiny", 640, 480).modes = Modes({{640, 480}});
  DisplayRequest request;
  // Asking for a window still gives no size, and 640 x 480 is too small to be listed, so nothing
  // can fill the gap.
  request.fullscreen = false;
  DisplaySettings settings;
  std::string error;
  EXPECT_FALSE(SettingsForRequest(request, Adapters(displays), settings, error));
  EXPECT_NE(error.find("--mode"), std::string::npos) << error;

  // A size given outright is taken although the dialog would not list it, and a refresh rate of 0
  // does not make it fail.
  request.mode = DisplayRequest::Mode{640, 480, 0};
  ASSERT_TRUE(SettingsForRequest(request, Adapters(displays), settings, error)) << error;
  EXPECT_EQ(settings.width, 640.0f);
  EXPECT_TRUE(settings.windowed);
}

// The dialog's device list leaves displays out (those without a mode of
// 800 x 600); the chosen entry still names the display it stands for.
TEST(DisplayRequest, TheDialogsDeviceChoicePicksTheDisplay) {
  FakeDisplays displays;
  displays.Add("Tiny", 640, 480).modes = Modes({{640, 480}});
  displays.Add("GeForce", 1280, 720).modes = Modes({{1280, 720}});
  displays.Add("Intel", 1920, 1080).modes = Modes({{1920, 1080}});
  SetupDialogModel model(Adapters(displays));
  ASSERT_EQ(model.DeviceEntries().size(), 2u);
  for (int choice : {0, 1}) {
    model.deviceSelection = choice;
    DisplaySettings settings;
    ASSERT_TRUE(model.Run(settings));
    // Tiny is display 0 but has no entry, so entry 0 is GeForce on display 1 and entry 1 is Intel
    // on display 2.
    EXPECT_EQ(settings.display, choice + 1);
  }
}

}  // namespace
