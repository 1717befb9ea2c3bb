#pragma once
#include <cstdint>

#include "app/display_settings.h"

namespace rendertest {

// For tests without a GPU that still run code drawing on the device (a
// sequencer, an effect's construction): the display started on the
// recording device for the object's lifetime, then torn down.
class RecordedDisplay {
 public:
  explicit RecordedDisplay(const DisplaySettings& settings = DisplaySettings{});
  ~RecordedDisplay();
  RecordedDisplay(const RecordedDisplay&) = delete;
  RecordedDisplay& operator=(const RecordedDisplay&) = delete;

  bool Started() const { return started; }

 private:
  bool started = false;
};

}  // namespace rendertest
