#pragma once

enum class DialogResult {
  Run,     // DisplaySettings holds the choices
  Exit,    // "Exit", Escape or closing the window
  Failed,  // the dialog could not be shown (the reason went to stderr)
};

#include <cstdint>

// Shows the setup dialog for the adapters found by EnumerateDisplayModes,
// with this anti-aliasing preselected where the driver offers it.
DialogResult RunSetupDialog(uint32_t preselectedSamples = 0);
