/*
 * Turns the adapters and sample counts found on the machine into the setup dialog's lists, and the
 * user's selections back into display settings. The constructor fills the lists and picks the
 * defaults; the view then changes the public selections, and Run checks them and writes the
 * settings. Each list of texts has a parallel list of values, so a selection indexes both, and
 * entries must be added to the two together.
 */
#include "app/setup_dialog_model.h"

#include <strings.h>

#include <cstdio>
#include <string>

namespace {

std::string ResolutionText(uint32_t width, uint32_t height) {
  char text[32];
  std::snprintf(text, sizeof text, "%dx%d", static_cast<int>(width), static_cast<int>(height));
  return text;
}

// A desktop of height 0 gives 0, which AspectFor takes as "4:3".
float AspectOf(const DisplayModeRecord& desktop) {
  if (desktop.height == 0) return 0.0f;
  return static_cast<float>(desktop.width) / static_cast<float>(desktop.height);
}

// Returns an index into kAspectEntries. The exact comparison works because equal ratios divide to
// the same float: 1920x1200 gives 1.6f and 1920x1080 gives 16.0f / 9.0f. A near miss such as
// 1366x768 falls to 0, "4:3".
int AspectFor(float desktopAspect) {
  if (desktopAspect == 1.6f) return 2;
  if (desktopAspect == 16.0f / 9.0f) return 1;
  return 0;
}

}  // namespace

SetupDialogModel::SetupDialogModel(const AdapterTable& adapters, const std::vector<uint32_t>& offeredSamples)
    : antialiasEntries{"Off"}, antialiasSamples{0} {
  for (uint32_t samples : offeredSamples) {
    antialiasEntries.push_back(std::to_string(samples) + " samples");
    antialiasSamples.push_back(samples);
  }
  int defaultResolution = 0;
  // With nothing listed the aspect falls through to "4:3".
  float desktopAspect = 0.0f;
  for (size_t i = 0; i < adapters.adapters.size(); ++i) {
    const AdapterRecord& adapter = adapters.adapters[i];
    // A second output of the same card is not offered, and nothing after it.
    if (i == 1 && strcasecmp(adapter.identifier.description.c_str(),
                             adapters.adapters[0].identifier.description.c_str()) == 0) {
      // Only the second adapter is compared with the first, ignoring case; a match ends the whole
      // list.
      break;
    }
    deviceEntries.push_back(adapter.identifier.description + " (" + adapter.identifier.driverName + ")");
    deviceDisplays.push_back(adapter.displayIndex);
    desktopAspect = AspectOf(adapter.desktop);
    for (const DeviceRecord& device : adapter.devices) {
      for (const DisplayModeRecord& mode : device.modes) {
        modeList.push_back({mode.width, mode.height});
        resolutionEntries.push_back(ResolutionText(mode.width, mode.height));
        if (mode.width == adapter.desktop.width && mode.height == adapter.desktop.height) {
          // The entry just added, as the desktop's own size is the preferred default.
          defaultResolution = static_cast<int>(resolutionEntries.size()) - 1;
        }
      }
    }
  }
  // With empty lists the selections stay -1, and Run then refuses.
  if (!deviceEntries.empty()) deviceSelection = 0;
  if (!resolutionEntries.empty()) resolutionSelection = defaultResolution;
  aspectSelection = AspectFor(desktopAspect);
}

// A count that is not listed leaves the selection as it was.
void SetupDialogModel::PreselectSamples(uint32_t samples) {
  for (size_t i = 0; i < antialiasSamples.size(); ++i) {
    if (antialiasSamples[i] == samples) antialiasSelection = static_cast<int>(i);
  }
}

bool SetupDialogModel::Run(DisplaySettings& settings) {
  // Checked before anything is written, so a refused Run leaves the settings untouched.
  if (resolutionSelection < 0 || resolutionSelection >= static_cast<int>(modeList.size())) {
    problem = modeList.empty() ? "No display mode of 800x600 or more." : "Choose a resolution.";
    return false;
  }
  const Mode& mode = modeList[static_cast<size_t>(resolutionSelection)];
  settings.vsync = vsync;
  settings.windowed = !fullscreen;
  settings.width = static_cast<float>(mode.width);
  settings.height = static_cast<float>(mode.height);
  settings.aspectIndex = aspectSelection;
  // A selection outside the list counts as "Off", 0 samples, and does not refuse the run.
  const bool antialiasListed = antialiasSelection >= 0 && antialiasSelection < static_cast<int>(antialiasSamples.size());
  settings.samples = antialiasListed ? antialiasSamples[static_cast<size_t>(antialiasSelection)] : 0;
  // Without a valid device the display already in the settings stays.
  if (deviceSelection >= 0 && deviceSelection < static_cast<int>(deviceDisplays.size())) {
    settings.display = deviceDisplays[static_cast<size_t>(deviceSelection)];
  }
  // Removes the message of an earlier refused try.
  problem.clear();
  return true;
}
