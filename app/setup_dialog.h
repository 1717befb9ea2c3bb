#pragma once

enum class DialogResult {
  Run,     // DisplaySettings holds the choices
  Exit,    // "Exit", Escape or closing the window
  Failed,  // the dialog could not be shown (the reason went to stderr)
};

// Shows the setup dialog for the adapters found by EnumerateDisplayModes.
DialogResult RunSetupDialog();
