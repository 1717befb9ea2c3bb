#include <cstdio>
#include <string>

#include "app/capture.h"
#include "app/command_line.h"
#include "app/display.h"
#include "app/main_loop.h"
#include "app/presentation_run.h"
#include "assets/music.h"

namespace {

// Start-up, the frame loop and shut-down, each in its fixed order. SDL
// windows need no class to be registered first.
void RunPresentation(const PlayOptions& play) {
  InitSound();
  if (DisplayStartUp()) {
    PresentationRun run(play);
    RunFrameLoop(play.start);
  }
  DisplayTeardown();
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine options;
  std::string error;
  if (!ParseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "kelvane: %s\nTry 'kelvane --help' for the options.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    PrintUsage(stdout);
    return 0;
  }
  if (options.listEffects) {
    PrintEffectClasses(stdout);
    return 0;
  }
  if (options.headless) return RunCapture(options.capture, options.play);
  RunPresentation(options.play);
  // The presentation ends the same way whatever happened: cancelled, failed
  // or played to the end.
  return 0;
}
