#pragma once
#include <cstdio>
#include <string>

#include "app/capture.h"
#include "app/display_request.h"
#include "app/live_options.h"
#include "app/play_options.h"

// What the command line asks for. Without options: the presentation with
// its setup dialog.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool listEffects = false;
  bool listTimeline = false;
  bool listSegments = false;  // the segments of --jobs, one line each
  // A fixed-step run without a window: --capture, --frames and/or --timings.
  bool headless = false;
  CaptureOptions capture;
  // --preset: its settings fill in what the command line does not give.
  std::string preset;
  // A run on a display without its dialog.
  DisplayRequest display;
  // A run on a display plays again from the start until Escape.
  bool loop = false;
  // Every running mode plays this.
  PlayOptions play;
  // A run on a display worked on while it plays.
  LiveOptions live;
};

// GNU conventions: "--option value" and "--option=value", unambiguous
// abbreviations, "-h", and "--" ending the options. False, with a message
// for the user in error, for an unknown option, a stray argument, a missing
// or malformed value or options that do not go together.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error);
// The help, wrapped at 80 columns.
void PrintUsage(std::FILE* out);
// "kelvane VERSION", one line. The version is the executable's alone
// (app/version.h), so a new commit relinks nothing else.
void PrintVersion(std::FILE* out, const char* version);
// One line per registered effect class, by id: "11  CScroller".
void PrintEffectClasses(std::FILE* out);
// One line per timeline row, in order: its number, start and duration in
// seconds, and the effect class it starts, by id and name:
// " 3   12.500   40.000   6  CStrip".
void PrintTimeline(std::FILE* out);

// The options of the help, for tests that try each: the name ("--start"),
// and its value's placeholder ("SECONDS"), or null for a flag.
struct OptionName {
  const char* name;
  const char* valueName;
};
std::vector<OptionName> ListOptions();
