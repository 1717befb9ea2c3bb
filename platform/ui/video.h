#pragma once

namespace ui {

// Starts SDL's video system unless something already has; false when there
// is no display to use.
bool EnsureVideoStarted();

}  // namespace ui
