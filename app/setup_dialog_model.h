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

  // Fills the lists and preselects as the dialog opens.
  explicit SetupDialogModel(const AdapterTable& adapters);

  const std::vector<std::string>& DeviceEntries() const { return deviceEntries; }
  const std::vector<std::string>& ResolutionEntries() const { return resolutionEntries; }
  // In the order of the resolution entries.
  const std::vector<Mode>& ModeList() const { return modeList; }

  // "Run": true with the settings written when a resolution is selected;
  // otherwise false, and Problem() says why.
  bool Run(DisplaySettings& settings);
  const std::string& Problem() const { return problem; }

  int deviceSelection = -1;      // -1: nothing selected
  int resolutionSelection = -1;
  int aspectSelection = 0;
  bool fullscreen = false;
  bool vsync = false;

 private:
  std::vector<std::string> deviceEntries;
  std::vector<int> deviceDisplays;  // the display of each device entry
  std::vector<std::string> resolutionEntries;
  std::vector<Mode> modeList;
  std::string problem;
};
