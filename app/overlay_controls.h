#pragma once
#include <optional>
#include <string>

#include "app/overlay_entry.h"

// What a key pressed asks of a run on a display worked on while it plays.
struct LiveRequest {
  bool togglePause = false;    // P
  bool step = false;           // '.' (auto-repeat steps on)
  bool toggleOverlay = false;  // F1
  bool screenshot = false;     // F12
  // Home: the start of the timeline; a second typed on the overlay, then
  // Enter: that second.
  std::optional<double> restartAt;
};

// Turns keys into requests. With the overlay shown, a digit starts a
// second typed on it; while one is typed the decimal point is its own,
// not the step.
class LiveKeys {
 public:
  LiveRequest Press(int virtualKey, bool repeat, bool overlayShown);
  // What is typed so far, for the overlay to show.
  const std::string& Typed() const { return entry.Text(); }

 private:
  SecondEntry entry;
};
