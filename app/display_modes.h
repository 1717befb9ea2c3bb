#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/display_list.h"

// The adapters and full-screen modes the setup dialog offers, gathered once
// before it opens.

struct DisplayModeRecord {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;
};

enum class DeviceType { Hardware };

struct DeviceRecord {
  DeviceType type = DeviceType::Hardware;
  std::vector<DisplayModeRecord> modes;
};

struct AdapterIdentifier {
  std::string driverName;
  std::string description;
};

struct AdapterRecord {
  int displayIndex = 0;  // the display's place in the video system's list
  AdapterIdentifier identifier;
  DisplayModeRecord desktop;
  std::vector<DeviceRecord> devices;  // only devices with at least one mode
};

// Only adapters with at least one device are kept.
struct AdapterTable {
  std::vector<AdapterRecord> adapters;
};

constexpr size_t kMaxAdapters = 10;
constexpr size_t kMaxModesPerDevice = 150;
constexpr size_t kMaxUniqueModes = 100;
constexpr size_t kMaxFormats = 20;
constexpr uint32_t kMinModeWidth = 800;
constexpr uint32_t kMinModeHeight = 600;

// Refills the process-wide adapter table from the given displays.
void EnumerateDisplayModes(const ui::DisplaySource& displays = ui::SystemDisplays());
const AdapterTable& GetAdapterTable();
