#pragma once

// Shows the setup dialog for the adapters found by EnumerateDisplayModes.
// True only when it was left with "Run"; DisplaySettings then holds the
// choices. "Exit", Escape and closing the window give false.
bool RunSetupDialog();
