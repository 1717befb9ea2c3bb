/*
 * Holds the one settings object shared process-wide, built on first call.
 */
#include "app/display_settings.h"

DisplaySettings& GetDisplaySettings() {
  static DisplaySettings settings;
  return settings;
}
