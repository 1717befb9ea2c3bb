#include <cstdio>
#include <optional>
#include <string>

#include "app/capture.h"
#include "app/command_line.h"
#include "app/display.h"
#include "app/keyboard.h"
#include "app/main_loop.h"
#include "app/presentation_run.h"
#include "app/process_restart.h"
#include "app/segment_plan.h"
#include "app/version.h"
#include "assets/music.h"
#include "platform/input/events.h"

namespace {

// Exit codes, as the help lists them.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Start-up, the frame loop and shut-down, each in its fixed order. SDL
// windows need no class to be registered first.
int RunPresentation(const CommandLine& options, char** argv) {
  InitSound();
  const StartUp started = DisplayStartUp(options.display);
  bool again = false;
  std::optional<double> restart;
  if (started == StartUp::Ready) {
    PresentationRun run(options.play);
    restart = RunFrameLoop(options.play, options.live);
    // Played to its end; Escape or a closed window ends the loop too.
    again = restart || (options.loop && !IsKeyDown(vk::Escape) && !input::QuitTaken());
  }
  DisplayTeardown();
  if (again) return RunAgain(argv, !options.display.Given(), restart);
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
  if (options.listTimeline) {
    PrintTimeline(stdout);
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
