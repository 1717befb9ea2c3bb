#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/command_line.h"
#include "app/display.h"
#include "app/keyboard.h"
#include "app/main_loop.h"
#include "app/presentation_run.h"
#include "app/segment_plan.h"
#include "app/setup_dialog_model.h"
#include "app/version.h"
#include "assets/music.h"
#include "platform/input/events.h"

namespace {

// Exit codes, as the help lists them.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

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

// A fresh run in a new process image: the same program and arguments, with
// the dialog's choices put first when it was shown, so it is not asked
// again. No shell is involved. Returns only when the program cannot be run.
int PlayAgain(char** argv, bool dialogShown) {
  std::vector<std::string> arguments(argv, argv + 1);
  if (dialogShown) {
    for (std::string& option : SettingsAsOptions(GetDisplaySettings())) arguments.push_back(std::move(option));
  }
  for (char** argument = argv + 1; *argument; ++argument) arguments.emplace_back(*argument);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::fflush(nullptr);
  execv("/proc/self/exe", pointers.data());
  std::fprintf(stderr, "kelvane: cannot start the next run: %s\n", std::strerror(errno));
  return kExitFailed;
}

// Start-up, the frame loop and shut-down, each in its fixed order. SDL
// windows need no class to be registered first.
int RunPresentation(const CommandLine& options, char** argv) {
  InitSound();
  const StartUp started = DisplayStartUp(options.display);
  bool again = false;
  if (started == StartUp::Ready) {
    PresentationRun run(options.play);
    RunFrameLoop(options.play.start);
    // Played to its end; Escape or a closed window ends the loop too.
    again = options.loop && !IsKeyDown(vk::Escape) && !input::QuitTaken();
  }
  DisplayTeardown();
  if (again) return PlayAgain(argv, !options.display.Given());
  // Cancelled, or played to the end by whatever means.
  return started == StartUp::Failed ? kExitFailed : kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "kelvane: %s\nTry 'kelvane --help' for the options.\n", error.c_str());
    return kExitUsage;
  }
  if (options.help) {
    PrintUsage(stdout);
    return kExitDone;
  }
  if (options.version) {
    PrintVersion(stdout, kKelvaneVersion);
    return kExitDone;
  }
  if (options.listEffects) {
    PrintEffectClasses(stdout);
    return kExitDone;
  }
  if (options.listSegments) {
    const int jobs = options.capture.jobs > 0 ? options.capture.jobs : DefaultJobs();
    PrintSegments(stdout, options.play, options.capture.end, jobs);
    return kExitDone;
  }
  if (options.headless) return RunCapture(options.capture, options.play);
  return RunPresentation(options, argv);
}
