#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/display_modes.h"
#include "app/display_settings.h"

// Display settings given on the command line, for a machine that must start
// without anyone at it: any of them skips the setup dialog, and what is not
// given is what the dialog would have preselected.
struct DisplayRequest {
  struct Mode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;  // 0: the dialog's 60 Hz
  };
  std::optional<bool> fullscreen;
  std::optional<Mode> mode;
  std::optional<int32_t> aspectIndex;
  std::optional<bool> vsync;
  std::optional<int32_t> display;
  // Anti-aliasing goes with every running mode: given alone it does not
  // skip the dialog, which preselects it.
  std::optional<uint32_t> samples;

  bool Given() const { return fullscreen || mode || aspectIndex || vsync || display; }
};

// The dialog's preselection for these adapters, overridden by the request.
// False, with the reason, when no size is given and the dialog has none to
// offer.
bool SettingsForRequest(const DisplayRequest& request, const AdapterTable& adapters, DisplaySettings& settings,
                        std::string& error);
