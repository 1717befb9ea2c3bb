/*
 * Rebuilds the command line as owned strings, then gives execv pointers into them to replace the
 * process image. Control comes back to the caller only when that fails.
 */
#include "app/process_restart.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/setup_dialog_model.h"

namespace {

constexpr int kExitFailed = 1;

// The options that make a run skip the dialog with these settings.
std::vector<std::string> SettingsAsOptions(const DisplaySettings& settings) {
  return {settings.windowed ? "--windowed" : "--fullscreen",
          "--mode=" + std::to_string(static_cast<int>(settings.width)) + "x" +
              std::to_string(static_cast<int>(settings.height)) + "@" + std::to_string(settings.refreshRate),
          std::string("--aspect=") + SetupDialogModel::kAspectEntries[static_cast<size_t>(settings.aspectIndex)],
          settings.vsync ? "--vsync" : "--no-vsync",
          "--display=" + std::to_string(settings.display),
          "--antialias=" + std::to_string(settings.samples)};
}

// Enough digits that the second parses back to the same double.
std::string StartOption(double start) {
  char text[64];
  std::snprintf(text, sizeof text, "--start=%.17g", start);
  return text;
}

}  // namespace

std::vector<std::string> ArgumentsOfNextRun(char** argv, const DisplaySettings* dialogChoice,
                                            std::optional<double> start) {
  // Only the program's name is copied here, so argv must hold at least that.
  std::vector<std::string> arguments(argv, argv + 1);
  if (dialogChoice) {
    for (std::string& option : SettingsAsOptions(*dialogChoice)) arguments.push_back(std::move(option));
  }
  for (char** argument = argv + 1; *argument; ++argument) arguments.emplace_back(*argument);
  if (start) {
    // After "--" nothing is an option.
    const auto end = std::find(arguments.begin() + 1, arguments.end(), "--");
    // Without a "--", end is the list's end and the option is appended. With one, "prog --windowed
    // -- x" becomes "prog --windowed --start=12.5 -- x".
    arguments.insert(end, StartOption(*start));
  }
  return arguments;
}

int RunAgain(char** argv, bool dialogShown, std::optional<double> start) {
  std::vector<std::string> arguments = ArgumentsOfNextRun(argv, dialogShown ? &GetDisplaySettings() : nullptr, start);
  std::vector<char*> pointers;
  // These point into the strings of `arguments`, which must stay unchanged until execv.
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  // Text still in stdio buffers would be lost with the old process image.
  std::fflush(nullptr);
  // This path names the running executable itself, so neither argv[0] nor the working directory
  // matters.
  execv("/proc/self/exe", pointers.data());
  std::fprintf(stderr, "kelvane: cannot start the next run: %s\n", std::strerror(errno));
  return kExitFailed;
}
