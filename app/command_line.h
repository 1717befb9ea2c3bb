#pragma once
#include <cstdio>
#include <string>

#include "app/capture.h"
#include "app/play_options.h"

// What the command line asks for. Without options: the presentation with
// its setup dialog.
struct CommandLine {
  bool help = false;
  bool listEffects = false;
  // A fixed-step run without a window: --capture and/or --frames.
  bool headless = false;
  CaptureOptions capture;
  // Every running mode plays this.
  PlayOptions play;
};

// False, with a message for the user in error, for an unknown option or a
// missing or malformed value.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);
void PrintUsage(std::FILE* out);
// One line per registered effect class, by id: "11  CScroller".
void PrintEffectClasses(std::FILE* out);
