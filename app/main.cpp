#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/frame_clock.h"
#include "app/main_loop.h"
#include "assets/assets.h"
#include "assets/music.h"
#include "core/demo.h"
#include "render/scene_targets.h"

namespace {

// Start-up, the frame loop and shut-down, each in its fixed order. SDL
// windows need no class to be registered first.
void RunPresentation() {
  InitSound();
  if (DisplayStartUp()) {
    auto demo = std::make_unique<CDemo>();
    InitRenderer();
    FrameClock::Start();
    RunFrameLoop();
    ReleaseAssets();
    // Destroying the sequencer stops and closes the music.
    demo.reset();
    ShutdownRenderer();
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
  RunPresentation();
  // The presentation ends the same way whatever happened: cancelled, failed
  // or played to the end.
  return 0;
}
