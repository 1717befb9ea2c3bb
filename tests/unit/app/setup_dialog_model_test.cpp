/*
 * Checks the model behind the setup dialog without opening a window: what it lists and preselects
 * for a set of fake displays, and what Run makes of the selections. A test adds displays,
 * enumerates them into the adapter table, builds the model from that, then sets the public
 * selections as a user would and calls Run. Run either fills the settings and returns true, or
 * returns false and gives its reason through Problem. Selections are indices into the entry lists,
 * and -1 means none.
 */
#include "app/setup_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display_modes.h"
#include "support/app/fake_displays.h"

namespace {

using Strings = std::vector<std::string>;

// The enumeration has to come before the model is built, since the lists and the preselection are
// made from the table. No sample counts are passed, so antialiasing offers only "Off".
SetupDialogModel OpenDialog(const FakeDisplays& displays) {
  EnumerateDisplayModes(displays);
  return SetupDialogModel(GetAdapterTable());
}

// In the order the dialog lists them, so an index here is also the selection: 0 is 800x600, 3 is
// 1280x1024, 6 is 2560x1600.
const std::vector<ui::DisplayMode> kCommonModes =
    Modes({{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1920, 1200}, {2560, 1600}});

TEST(SetupDialogModel, ListsTheAspectsDevicesAndResolutions) {
  FakeDisplays displays;
  // Given largest first, while the entries are expected smallest first.
  displays.Add("GeForce RTX 3060", 1280, 1024).modes = Modes({{1280, 1024}, {1024, 768}});
  const SetupDialogModel model = OpenDialog(displays);

  EXPECT_EQ(Strings(SetupDialogModel::kAspectEntries.begin(), SetupDialogModel::kAspectEntries.end()),
            (Strings{"4:3", "16:9", "16:10"}));
  EXPECT_EQ(model.DeviceEntries(), (Strings{"GeForce RTX 3060 (x11)"}));
  EXPECT_EQ(model.ResolutionEntries(), (Strings{"1024x768", "1280x1024"}));
  ASSERT_EQ(model.ModeList().size(), 2u);
  EXPECT_EQ(model.ModeList()[1].width, 1280u);
  EXPECT_EQ(model.ModeList()[1].height, 1024u);
  EXPECT_EQ(model.deviceSelection, 0);
  EXPECT_FALSE(model.fullscreen);
  EXPECT_FALSE(model.vsync);
}

TEST(SetupDialogModel, PreselectsTheDesktopResolutionAndItsAspect) {
  struct Case {
    uint32_t width, height;
    const char* resolution;
    int aspect;
  };
  // The aspect is matched exactly and anything else falls back to entry 0. 1920 / 1200 is 1.6, so
  // 16:10; 1280 / 720 is 16:9; 1280 x 1024 is really 5:4 and still shows as 4:3. 1366 / 768 is
  // about 1.7786 against 1.7778 for 16:9.
  const Case cases[] = {
      {1920, 1200, "1920x1200", 2},
      {2560, 1600, "2560x1600", 2},
      {1280, 720, "1280x720", 1},
      {1280, 1024, "1280x1024", 0},
      {1024, 768, "1024x768", 0},
      {1366, 768, "1366x768", 0},  // close to 16:9 but not equal to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    FakeDisplays displays;
    displays.Add("Radeon", c.width, c.height).modes = kCommonModes;
    const SetupDialogModel model = OpenDialog(displays);
    // Stops here on -1, which the cast below would turn into a huge index.
    ASSERT_GE(model.resolutionSelection, 0);
    EXPECT_EQ(model.ResolutionEntries()[static_cast<size_t>(model.resolutionSelection)], c.resolution);
    EXPECT_EQ(model.aspectSelection, c.aspect);
  }
}

TEST(SetupDialogModel, SelectsTheFirstResolutionWhenTheDesktopIsNotListed) {
  FakeDisplays displays;
  displays.Add("Radeon", 3840, 2160).modes = kCommonModes;
  const SetupDialogModel model = OpenDialog(displays);
  EXPECT_EQ(model.resolutionSelection, 0);
  // The aspect comes from the desktop itself, so 3840 x 2160 selects 16:9 although no listed
  // resolution matches it.
  EXPECT_EQ(model.aspectSelection, 1);
}

TEST(SetupDialogModel, ASecondOutputOfTheSameCardEndsTheList) {
  FakeDisplays displays;
  displays.Add("GeForce GTX 1080", 1280, 720).modes = Modes({{1280, 720}, {1024, 768}});
  // The names differ only in case and count as the same card. The list ends at this display, so
  // the Intel behind it is left out as well.
  displays.Add("GEFORCE gtx 1080", 1920, 1200).modes = Modes({{1920, 1200}});
  displays.Add("Intel UHD 630", 1280, 1024).modes = Modes({{1280, 1024}});
  const SetupDialogModel model = OpenDialog(displays);

  EXPECT_EQ(model.DeviceEntries(), (Strings{"GeForce GTX 1080 (x11)"}));
  EXPECT_EQ(model.ResolutionEntries(), (Strings{"1024x768", "1280x720"}));
  EXPECT_EQ(model.resolutionSelection, 1);
  // 16:9 is from the first desktop, 1280 x 720; the second one, 1920 x 1200, would have given 2.
  EXPECT_EQ(model.aspectSelection, 1) << "the aspect of the last display listed";
}

TEST(SetupDialogModel, OtherDisplaysFollowTheFirstAndTheLastDesktopWins) {
  FakeDisplays displays;
  displays.Add("GeForce GTX 1080", 1280, 720).modes = Modes({{1280, 720}, {1024, 768}});
  displays.Add("Intel UHD 630", 1920, 1200).modes = Modes({{1920, 1200}, {1280, 720}});
  // Only the second display is compared with the first.
  displays.Add("GeForce GTX 1080", 1024, 768).modes = Modes({{1024, 768}});
  const SetupDialogModel model = OpenDialog(displays);

  EXPECT_EQ(model.DeviceEntries(),
            (Strings{"GeForce GTX 1080 (x11)", "Intel UHD 630 (x11)", "GeForce GTX 1080 (x11)"}));
  // Sorted within each display and then joined display by display, so 1280x720 appears twice and
  // the order starts again at each display.
  EXPECT_EQ(model.ResolutionEntries(), (Strings{"1024x768", "1280x720", "1280x720", "1920x1200", "1024x768"}));
  EXPECT_EQ(model.deviceSelection, 0);
  // Each display whose desktop is listed replaces the selection before it: 1, then 3, then 4. The
  // device selection stays at the first entry.
  EXPECT_EQ(model.resolutionSelection, 4);
  EXPECT_EQ(model.aspectSelection, 0);
}

TEST(SetupDialogModel, RunWritesTheChoices) {
  struct Case {
    bool fullscreen, vsync;
    int resolution, aspect;
    float width, height;
  };
  // The desktop would preselect resolution 5 and aspect 2, and no case uses both, so defaults left
  // in place would show. The aspect need not fit the resolution: 800 x 600 with 16:9 is written as
  // chosen.
  const Case cases[] = {
      {false, false, 0, 1, 800.0f, 600.0f},
      {true, true, 6, 0, 2560.0f, 1600.0f},
      {true, false, 3, 2, 1280.0f, 1024.0f},
  };
  FakeDisplays displays;
  displays.Add("Radeon", 1920, 1200).modes = kCommonModes;
  for (const Case& c : cases) {
    SetupDialogModel model = OpenDialog(displays);
    model.fullscreen = c.fullscreen;
    model.vsync = c.vsync;
    model.resolutionSelection = c.resolution;
    model.aspectSelection = c.aspect;
    DisplaySettings settings;
    ASSERT_TRUE(model.Run(settings));
    EXPECT_EQ(settings.windowed, !c.fullscreen);
    EXPECT_EQ(settings.vsync, c.vsync);
    EXPECT_EQ(settings.width, c.width);
    EXPECT_EQ(settings.height, c.height);
    EXPECT_EQ(settings.aspectIndex, c.aspect);
    EXPECT_TRUE(model.Problem().empty());
  }
}

TEST(SetupDialogModel, AntialiasingOffersOffAndTheDriversCountsOffByDefault) {
  FakeDisplays displays;
  displays.Add("Radeon", 1920, 1200).modes = kCommonModes;
  EnumerateDisplayModes(displays);
  // "Off" takes entry 0, so the driver's counts start at 1: selection 2 means 4 samples and
  // selection 3 means 8.
  SetupDialogModel model(GetAdapterTable(), {2, 4, 8});
  EXPECT_EQ(model.AntialiasEntries(), (Strings{"Off", "2 samples", "4 samples", "8 samples"}));
  DisplaySettings settings;
  // Starts at 8 to show that Run writes the 0 and does not just leave the field alone.
  settings.samples = 8;
  ASSERT_TRUE(model.Run(settings));
  EXPECT_EQ(settings.samples, 0u) << "off unless chosen";
  model.antialiasSelection = 2;
  ASSERT_TRUE(model.Run(settings));
  EXPECT_EQ(settings.samples, 4u);

  // A count asked for on the command line, where the driver has it.
  model.PreselectSamples(8);
  EXPECT_EQ(model.antialiasSelection, 3);
  model.PreselectSamples(3);
  EXPECT_EQ(model.antialiasSelection, 3) << "not offered: left as it was";
  EXPECT_EQ(OpenDialog(displays).AntialiasEntries(), (Strings{"Off"})) << "a driver without multisampling";
}

TEST(SetupDialogModel, RunWithASelectionOutsideTheListWritesNothing) {
  FakeDisplays displays;
  displays.Add("Radeon", 1920, 1200).modes = kCommonModes;
  SetupDialogModel model = OpenDialog(displays);
  // Seven modes give the indices 0 to 6, so these are the nearest values outside on either side.
  for (int selection : {-1, 7}) {
    model.resolutionSelection = selection;
    DisplaySettings settings;
    // No mode has this width, so any write would be noticed.
    settings.width = 1234.0f;
    EXPECT_FALSE(model.Run(settings)) << selection;
    EXPECT_EQ(settings.width, 1234.0f);
    EXPECT_FALSE(model.Problem().empty());
  }
}

TEST(SetupDialogModel, RunWithoutAnyModeKeepsTheDialogOpenAndSaysWhy) {
  FakeDisplays displays;
  // 800 x 480 is wide enough but not high enough, so neither mode is listed and the display gets
  // no entry.
  displays.Add("Tiny", 640, 480).modes = Modes({{640, 480}, {800, 480}});
  SetupDialogModel model = OpenDialog(displays);
  EXPECT_TRUE(model.DeviceEntries().empty());
  EXPECT_TRUE(model.ResolutionEntries().empty());
  EXPECT_EQ(model.deviceSelection, -1);
  EXPECT_EQ(model.resolutionSelection, -1);
  // The aspect entries do not depend on the displays, so one stays selected even when the other
  // lists are empty.
  EXPECT_EQ(model.aspectSelection, 0);

  DisplaySettings settings;
  settings.width = 1234.0f;
  EXPECT_FALSE(model.Run(settings));
  EXPECT_EQ(settings.width, 1234.0f) << "nothing is written";
  // The reason names the smallest size the dialog would have listed.
  EXPECT_NE(model.Problem().find("800x600"), std::string::npos) << model.Problem();
}

}  // namespace
