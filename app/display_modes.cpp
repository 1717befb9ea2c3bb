/*
 * Builds the process-wide adapter table from the displays a source lists. For each display, modes
 * are filtered and merged, sorted, then narrowed to the formats that can be shown full screen. A
 * display left without a mode gets no entry, so the table holds only adapters with something to
 * choose. The table is rebuilt in place, and references from GetAdapterTable see the new contents.
 */
#include "app/display_modes.h"

#include <algorithm>

namespace {

AdapterTable adapterTable;

bool Contains(const std::vector<uint32_t>& formats, uint32_t format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

DisplayModeRecord ToRecord(const ui::DisplayMode& mode) { return {mode.width, mode.height, mode.format}; }

// The distinct modes of at least 800 x 600, refresh rates merged, and the
// formats they come in (the desktop's first).
void CollectCandidates(const ui::DisplayInfo& display, std::vector<DisplayModeRecord>& unique,
                       std::vector<uint32_t>& formats) {
  // Added before any mode is seen, so the desktop's format always has a place under kMaxFormats.
  formats.push_back(display.desktop.format);
  for (const ui::DisplayMode& mode : display.modes) {
    if (mode.width < kMinModeWidth || mode.height < kMinModeHeight) continue;
    const bool known = std::any_of(unique.begin(), unique.end(), [&](const DisplayModeRecord& m) {
      return m.width == mode.width && m.height == mode.height && m.format == mode.format;
    });
    if (known) continue;
    // The cap applies before sorting, so the modes kept are the first 100 distinct ones in the
    // display's own order.
    if (unique.size() == kMaxUniqueModes) break;
    if (!Contains(formats, mode.format)) {
      // Skips only this mode: later ones in a format already listed can still be taken.
      if (formats.size() == kMaxFormats) continue;
      formats.push_back(mode.format);
    }
    unique.push_back(ToRecord(mode));
  }
}

void SortModes(std::vector<DisplayModeRecord>& modes) {
  std::stable_sort(modes.begin(), modes.end(), [](const DisplayModeRecord& a, const DisplayModeRecord& b) {
    // Higher format numbers come first; within a format, sizes ascend, so 800 x 600 precedes 1024
    // x 768.
    if (a.format != b.format) return a.format > b.format;
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
  });
}

DeviceRecord BuildHardwareDevice(const ui::DisplaySource& displays, const std::vector<DisplayModeRecord>& unique,
                                 const std::vector<uint32_t>& formats) {
  DeviceRecord device;
  device.type = DeviceType::Hardware;
  std::vector<uint32_t> usable;
  for (uint32_t format : formats) {
    if (displays.CanShowFullScreen(format)) usable.push_back(format);
  }
  for (const DisplayModeRecord& mode : unique) {
    if (device.modes.size() == kMaxModesPerDevice) break;
    // Modes are taken in sorted order, so the device's list stays sorted.
    if (Contains(usable, mode.format)) device.modes.push_back(mode);
  }
  return device;
}

}  // namespace

void EnumerateDisplayModes(const ui::DisplaySource& displays) {
  adapterTable = {};
  const std::string driverName = displays.DriverName();
  const std::vector<ui::DisplayInfo> list = displays.Displays();
  for (size_t index = 0; index < list.size(); ++index) {
    const ui::DisplayInfo& display = list[index];
    if (adapterTable.adapters.size() == kMaxAdapters) break;
    AdapterRecord adapter;
    // The place in the source's list, not in the table: if display 0 is dropped, display 1 becomes
    // adapters[0] but keeps displayIndex 1.
    adapter.displayIndex = static_cast<int>(index);
    adapter.identifier = {driverName, display.name};
    adapter.desktop = ToRecord(display.desktop);

    std::vector<DisplayModeRecord> unique;
    std::vector<uint32_t> formats;
    CollectCandidates(display, unique, formats);
    SortModes(unique);

    // Only the hardware device is examined.
    DeviceRecord device = BuildHardwareDevice(displays, unique, formats);
    if (!device.modes.empty()) adapter.devices.push_back(std::move(device));
    if (!adapter.devices.empty()) adapterTable.adapters.push_back(std::move(adapter));
  }
}

const AdapterTable& GetAdapterTable() { return adapterTable; }
