#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/display_modes.h"
#include "app/display_settings.h"

// The setup dialog without its window: the entries of its lists, what is
// selected and ticked, and what "Run" makes of it. The view shows it and
// forwards the user's choices.
class SetupDialogModel {
 public:
  struct Mode {
    uint32_t width = 0;
    uint32_t height = 0;
  };

  static constexpr std::array<const char*, 3> kAspectEntries = {"4:3", "16:9", "16:10"};

  // Fills the lists and preselects as the dialog opens. offeredSamples: the
  // sample counts the driver offers for anti-aliasing, ascending; "Off" is
  // preselected.
  explicit SetupDialogModel(const AdapterTable& adapters, const std::vector<uint32_t>& offeredSamples = {});

  const std::vector<std::string>& DeviceEntries() const { return deviceEntries; }
  const std::vector<std::string>& ResolutionEntries() const { return resolutionEntries; }
  // In the order of the resolution entries.
  const std::vector<Mode>& ModeList() const { return modeList; }
  // "Off", then "2 samples", "4 samples"... as offered.
  const std::vector<std::string>& AntialiasEntries() const { return antialiasEntries; }
  // Selects the entry of this count when it is offered (0 or 1: "Off").
  void PreselectSamples(uint32_t samples);

  // "Run": true with the settings written when a resolution is selected;
  // otherwise false, and Problem() says why.
  bool Run(DisplaySettings& settings);
  const std::string& Problem() const { return problem; }

  int deviceSelection = -1;      // -1: nothing selected
  int resolutionSelection = -1;
  int aspectSelection = 0;
  bool fullscreen = false;
  bool vsync = false;
  int antialiasSelection = 0;  // 0: "Off"

 private:
  std::vector<std::string> deviceEntries;
  std::vector<int> deviceDisplays;  // the display of each device entry
  std::vector<std::string> resolutionEntries;
  std::vector<Mode> modeList;
  std::vector<std::string> antialiasEntries;
  std::vector<uint32_t> antialiasSamples;  // of each entry, 0 for "Off"
  std::string problem;
};
