/*
 * Sets up made-up displays, runs the mode enumeration on them and checks which modes, adapters and
 * formats end up in the table, and in what order. The table is shared and read through
 * GetAdapterTable, so each test has to enumerate its own displays before looking at it.
 * DeviceModes boils one adapter down to a list of sizes and formats that can be compared as a
 * whole.
 */
#include "app/display_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app/fake_displays.h"

namespace {

// Leaves out the refresh rate, since modes that differ in nothing else are expected as one entry.
struct Size {
  uint32_t width;
  uint32_t height;
  uint32_t format;
  bool operator==(const Size&) const = default;
};

// GoogleTest uses this to print a size in a failed comparison. It finds the operator through the
// type, so the two must stay in the same namespace.
std::ostream& operator<<(std::ostream& out, const Size& s) {
  return out << s.width << "x" << s.height << "/" << s.format;
}

// The modes of the only device of the adapter at `index`.
std::vector<Size> DeviceModes(size_t index = 0) {
  std::vector<Size> sizes;
  const AdapterTable& table = GetAdapterTable();
  // A missing adapter, or one without exactly one device, gives an empty list, so the comparison
  // in the test fails instead of reading past the table.
  if (index >= table.adapters.size() || table.adapters[index].devices.size() != 1) return sizes;
  for (const DisplayModeRecord& m : table.adapters[index].devices[0].modes) {
    sizes.push_back({m.width, m.height, m.format});
  }
  return sizes;
}

constexpr uint32_t T = FakeDisplays::kTrueColour;

TEST(DisplayModes, KeepsModesOf800x600AndMoreOnceEach) {
  FakeDisplays displays;
  ui::DisplayInfo& display = displays.Add("Radeon", 1024, 768);
  // The three rates of 1024 x 768 become one entry. Both sides have a minimum of their own: 799 x
  // 600 and 800 x 599 each miss by one pixel and go, while 800 x 600 stays even with a rate of 0.
  display.modes = {{1024, 768, T, 85}, {1024, 768, T, 75}, {1024, 768, T, 60}, {800, 600, T, 0},
                   {800, 480, T, 60},  {640, 480, T, 60},  {799, 600, T, 60},  {800, 599, T, 60}};
  EnumerateDisplayModes(displays);

  ASSERT_EQ(GetAdapterTable().adapters.size(), 1u);
  EXPECT_EQ(DeviceModes(), (std::vector<Size>{{800, 600, T}, {1024, 768, T}}));
}

TEST(DisplayModes, SortsByFormatDescendingThenWidthThenHeight) {
  FakeDisplays displays;
  ui::DisplayInfo& display = displays.Add("Radeon", 1920, 1080);
  // The order a driver lists them in: largest first.
  display.modes = {{1920, 1080, 24, 60}, {1920, 1080, T, 60}, {1280, 1024, T, 60}, {1280, 720, T, 60},
                   {1024, 768, 24, 60},  {1024, 768, T, 60},  {1280, 800, 30, 60}};
  EnumerateDisplayModes(displays);

  // The format outranks the size, so 1024 x 768 in format 24 comes after 1920 x 1080 in the
  // true-colour one. Within a format the width decides before the height, which puts 1280 x 720
  // ahead of 1280 x 1024.
  EXPECT_EQ(DeviceModes(), (std::vector<Size>{{1024, 768, T},
                                              {1280, 720, T},
                                              {1280, 1024, T},
                                              {1920, 1080, T},
                                              {1280, 800, 30},
                                              {1024, 768, 24},
                                              {1920, 1080, 24}}));
}

TEST(DisplayModes, RecordsTheDisplayAndDriverAsTheAdapter) {
  FakeDisplays displays;
  displays.driver = "wayland";
  displays.Add("Intel Arc", 2560, 1440).modes = Modes({{2560, 1440}});
  EnumerateDisplayModes(displays);

  ASSERT_EQ(GetAdapterTable().adapters.size(), 1u);
  const AdapterRecord& adapter = GetAdapterTable().adapters[0];
  EXPECT_EQ(adapter.identifier.description, "Intel Arc");
  EXPECT_EQ(adapter.identifier.driverName, "wayland");
  EXPECT_EQ(adapter.desktop.width, 2560u);
  EXPECT_EQ(adapter.desktop.height, 1440u);
  EXPECT_EQ(adapter.devices[0].type, DeviceType::Hardware);
}

TEST(DisplayModes, LeavesOutFormatsThatCannotBeShownAndDisplaysLeftWithout) {
  FakeDisplays displays;
  displays.unusable = {FakeDisplays::kHighColour};
  // "Old" loses one mode to its format and the other to its size, so the whole display is dropped
  // and "Mixed" moves up to index 0.
  displays.Add("Old", 800, 600).modes = {{1024, 768, FakeDisplays::kHighColour, 60}, {640, 480, T, 60}};
  displays.Add("Mixed", 1024, 768).modes = {{1024, 768, FakeDisplays::kHighColour, 60}, {1024, 768, T, 60}};
  EnumerateDisplayModes(displays);

  ASSERT_EQ(GetAdapterTable().adapters.size(), 1u);
  EXPECT_EQ(GetAdapterTable().adapters[0].identifier.description, "Mixed");
  EXPECT_EQ(DeviceModes(), (std::vector<Size>{{1024, 768, T}}));
}

TEST(DisplayModes, StopsAtTheLimitsOfTheTable) {
  {
    FakeDisplays displays;
    for (int i = 0; i < 12; ++i) displays.Add("Display " + std::to_string(i), 1024, 768).modes = Modes({{1024, 768}});
    EnumerateDisplayModes(displays);
    ASSERT_EQ(GetAdapterTable().adapters.size(), kMaxAdapters);
    EXPECT_EQ(GetAdapterTable().adapters.back().identifier.description, "Display 9");
  }
  {
    // 120 distinct sizes: the first 100 listed are kept.
    FakeDisplays displays;
    ui::DisplayInfo& display = displays.Add("Many", 1024, 768);
    // The widths run from 2000 down to 1881. The cut at 100 comes before the sorting, so 2000 to
    // 1901 remain and are then listed from the smallest up.
    for (uint32_t i = 0; i < 120; ++i) display.modes.push_back({2000 - i, 1000, T, 60});
    EnumerateDisplayModes(displays);
    const std::vector<Size> modes = DeviceModes();
    ASSERT_EQ(modes.size(), kMaxUniqueModes);
    EXPECT_EQ(modes.front(), (Size{1901, 1000, T}));
    EXPECT_EQ(modes.back(), (Size{2000, 1000, T}));
  }
  {
    // The desktop's format and 24 more: the list of formats ends at 20, so
    // modes in the last five are dropped.
    FakeDisplays displays;
    ui::DisplayInfo& display = displays.Add("Formats", 1024, 768);
    // The desktop's format takes the first of the 20 places although no mode uses it. That leaves
    // 19 for the formats 101 to 119, which the descending order then lists from 119 down.
    for (uint32_t format = 101; format <= 124; ++format) display.modes.push_back({1024, 768, format, 60});
    EnumerateDisplayModes(displays);
    const std::vector<Size> modes = DeviceModes();
    ASSERT_EQ(modes.size(), kMaxFormats - 1);
    EXPECT_EQ(modes.front().format, 119u);
    EXPECT_EQ(modes.back().format, 101u);
  }
}

TEST(DisplayModes, AnEmptyMachineGivesAnEmptyTable) {
  FakeDisplays withModes;
  withModes.Add("Radeon", 1024, 768).modes = Modes({{1024, 768}});
  // Fills the shared table first, since finding it empty would otherwise prove nothing.
  EnumerateDisplayModes(withModes);
  FakeDisplays none;
  EnumerateDisplayModes(none);
  EXPECT_TRUE(GetAdapterTable().adapters.empty()) << "a second enumeration starts afresh";
}

}  // namespace
