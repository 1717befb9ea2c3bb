/*
 * Starts from the dialog model's preselection and lets each value present in the request replace
 * it. It works on a copy, so a failure leaves the caller's settings untouched.
 */
#include "app/display_request.h"

#include "app/setup_dialog_model.h"

bool SettingsForRequest(const DisplayRequest& request, const AdapterTable& adapters, DisplaySettings& settings,
                        std::string& error) {
  SetupDialogModel dialog(adapters);
  DisplaySettings chosen = settings;
  chosen.windowed = !dialog.fullscreen;
  chosen.vsync = dialog.vsync;
  chosen.aspectIndex = dialog.aspectSelection;
  // Run stands left of && so that it is called even when a mode is given; its failure is then
  // harmless, as the mode supplies the size.
  if (!dialog.Run(chosen) && !request.mode) {
    error = "no display mode of 800x600 or more to start with; give one with --mode WxH";
    return false;
  }
  if (request.fullscreen) chosen.windowed = !*request.fullscreen;
  if (request.mode) {
    chosen.width = static_cast<float>(request.mode->width);
    chosen.height = static_cast<float>(request.mode->height);
    if (request.mode->refreshRate) chosen.refreshRate = request.mode->refreshRate;
  }
  if (request.aspectIndex) chosen.aspectIndex = *request.aspectIndex;
  if (request.vsync) chosen.vsync = *request.vsync;
  if (request.display) chosen.display = *request.display;
  if (request.samples) chosen.samples = *request.samples;
  settings = chosen;
  return true;
}
