/*
 * Turns the program's arguments into a CommandLine, and prints the help and the lists. The table
 * kOptions is the centre: GetoptTable builds getopt_long's table from it, ParseCommandLine finds
 * the row of each value returned and calls its apply, and PrintUsage prints the rows by group. The
 * preset is filled in and the combination checked only after the last argument, because options
 * may come in any order. A refusal returns false with its reason in error, and the caller has to
 * report it.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "app/run_frames.h"
#include "app/setup_dialog_model.h"
#include "core/effect_class.h"
#include "core/timeline.h"


namespace {

// Whole numbers and seconds are read strictly: "12abc" or "" is an error.
bool ReadLong(const char* text, long low, long high, long& value) {
  // strtol tells of an overflow through errno alone and does not clear it on success, so an old
  // value would look like a failure.
  errno = 0;
  char* end = nullptr;
  long read = std::strtol(text, &end, 10);
  // end == text means that no digits were found, and a character left at *end means that something
  // follows them. Both limits are allowed values, and value is written only on success.
  if (errno || end == text || *end || read < low || read > high) return false;
  value = read;
  return true;
}

bool ReadSeconds(const char* text, double& value) {
  errno = 0;
  char* end = nullptr;
  double read = std::strtod(text, &end);
  // strtod also reads "inf" and "nan", which are no use as seconds and are turned away here. 0 is
  // accepted, so a caller that needs more than 0 has to test for it.
  if (errno || end == text || *end || !std::isfinite(read) || read < 0) return false;
  value = read;
  return true;
}

// A comma-separated list, each item read by `read`.
template <typename T, typename Read>
bool ReadList(const char* text, std::vector<T>& values, Read read) {
  std::string list = text;
  size_t start = 0;
  while (true) {
    // For "12.5,30" the first comma is at 4, so the first item is 12.5 and start moves to 5; no
    // further comma is found, and 30 is the last item.
    size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    T value{};
    // An empty item reaches read as "" and fails with the number readers used here, so "1,,2" and
    // "1," are refused. Items are added to what values already holds: a repeated --at extends the
    // list, and items read before a bad one stay in it.
    if (!read(item.c_str(), value)) return false;
    values.push_back(value);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// A preview is for looking at one effect, not for leaving running.
constexpr double kLongestEffectPlay = 3600.0;
// These two bound each side in both --mode and --size. The error text of --size names them as
// figures and has to change with them.
constexpr long kLargestPicture = 8192;
constexpr long kSmallestPicture = 16;
constexpr long kHighestRefreshRate = 1000;
constexpr long kLastDisplay = 63;
// More than any driver offers; the driver's own list is checked on start-up.
constexpr long kMostSamples = 64;
// More than a machine has cores to share.
constexpr long kMostJobs = 256;

// Where an option belongs: its heading in the help, and what it goes with.
enum class OptionGroup {
  Playing,   // every running mode
  Display,   // a run on a display; any of them skips the dialog
  Live,      // a run on a display worked on while it plays
  Headless,  // a run without a window
  Program,   // prints something and exits
};

// One option in full: what getopt_long needs, what the help prints and how the value is stored.
// name keeps its two dashes, because messages, presets and the set of given options use it whole.
// apply is a plain function pointer, so the lambdas in kOptions capture nothing and hand on their
// result through options alone.
struct OptionRow {
  const char* name;       // "--start"
  char shortName;         // 'h', or 0
  const char* valueName;  // null for a flag
  OptionGroup group;
  const char* help;
  // Stores the option; false with the reason when its value is unusable.
  bool (*apply)(CommandLine& options, const char* value, std::string& error);
};

// "1280x720" with each side in [low, high]; rest gets what follows, if asked.
bool ReadSize(const std::string& text, long low, long high, long& width, long& height) {
  // Split at the first 'x', so "1280x720" gives 1280 and 720. Anything behind the height makes
  // ReadLong fail, so a caller with a suffix such as "@60" cuts it off first. width may already be
  // written when the height is refused.
  const size_t x = text.find('x');
  return x != std::string::npos && ReadLong(text.substr(0, x).c_str(), low, high, width) &&
         ReadLong(text.substr(x + 1).c_str(), low, high, height);
}

// A kind of output --preset names: the options it stands for, as they are
// written on the command line, and how its video is encoded.
struct Preset {
  const char* name;
  struct Setting {
    const char* option;
    const char* value;
  };
  // Each option has to be the full name of a row in kOptions, since ApplyPreset uses the row it
  // looks up without a test for null. crf and speed stand apart because no option sets them
  // singly.
  Setting settings[3];
  int crf;
  const char* speed;
};

// What video sites show best, with anti-aliasing and a fine CRF at x264's
// medium speed (the rasteriser, not the encoder, sets the pace), and a
// quick look at the default size.
constexpr Preset kPresets[] = {
    {"1080p60", {{"--size", "1920x1080"}, {"--fps", "60"}, {"--antialias", "4"}}, 17, "medium"},
    {"2160p60", {{"--size", "3840x2160"}, {"--fps", "60"}, {"--antialias", "4"}}, 17, "medium"},
    {"720p", {{"--size", "1280x720"}, {"--fps", "60"}, {"--antialias", "0"}}, 20, "superfast"},
};

// Null for a name that is not in the table. The row of --preset refuses such a name before storing
// it, which lets ApplyPreset use the result of its own lookup directly.
const Preset* FindPreset(const std::string& name) {
  for (const Preset& preset : kPresets) {
    if (name == preset.name) return &preset;
  }
  return nullptr;
}

// A new option is one more row; the parser and the help read them all.
constexpr OptionRow kOptions[] = {
    {"--effect", 0, "ID", OptionGroup::Playing, "after loading, play only the effect class ID instead of the presentation",
     [](CommandLine& options, const char* value, std::string& error) {
       long id = 0;
       // The range is that of the 32-bit integer, so negative numbers get through to the lookup
       // below, which decides whether the id exists.
       if (!ReadLong(value, INT32_MIN, INT32_MAX, id)) {
         error = std::string("'--effect ") + value + "': give the id of an effect class, such as 11";
         return false;
       }
       if (!FindEffectClass(static_cast<EffectClassId>(id))) {
         error = std::string("'--effect ") + value + "': no effect class has that id (see --list-effects)";
         return false;
       }
       options.play.effect = static_cast<EffectClassId>(id);
       return true;
     }},
    {"--for", 0, "SECONDS", OptionGroup::Playing, "how long --effect plays before the run ends (default 20, at most 3600)",
     [](CommandLine& options, const char* value, std::string& error) {
       double seconds = 0;
       // ReadSeconds lets 0 through, so it is refused here; 3600 itself is still accepted.
       if (!ReadSeconds(value, seconds) || seconds <= 0 || seconds > kLongestEffectPlay) {
         error = std::string("'--for ") + value + "': give seconds above 0, at most an hour";
         return false;
       }
       options.play.seconds = static_cast<float>(seconds);
       return true;
     }},
    {"--start", 0, "SECONDS", OptionGroup::Playing,
     "begin at this timeline second, exactly as a run from the beginning shows it (the assets still load first)",
     [](CommandLine& options, const char* value, std::string& error) {
       double seconds = 0;
       if (!ReadSeconds(value, seconds)) {
         error = std::string("'--start ") + value + "': give timeline seconds, such as 57.5";
         return false;
       }
       // Not compared with the end of the run yet: that depends on --effect and --for, which may
       // still follow, so CheckStart does it. '--start 0' is stored as well and stays distinct
       // from no start at all.
       options.play.start = seconds;
       return true;
     }},
    {"--antialias", 0, "N", OptionGroup::Playing,
     "anti-aliasing: draw N samples a pixel and filter them down, among the counts the driver offers (such as 4; "
     "0 or 1: off, the default). A video is its obvious use: --antialias 4 is recommended for --capture",
     [](CommandLine& options, const char* value, std::string& error) {
       long samples = 0;
       if (!ReadLong(value, 0, kMostSamples, samples)) {
         error = std::string("'--antialias ") + value + "': give samples a pixel, such as 4 (0: off)";
         return false;
       }
       // Stored for a run on a display and for a capture alike, because an option making the run
       // headless may come later on the line.
       options.display.samples = static_cast<uint32_t>(samples);
       options.capture.display.samples = static_cast<uint32_t>(samples);
       return true;
     }},
    {"--fullscreen", 0, nullptr, OptionGroup::Display, "play full screen",
     [](CommandLine& options, const char*, std::string&) {
       // Shares its field with --windowed, so the later of the two on the command line wins;
       // --vsync and --no-vsync work the same way.
       options.display.fullscreen = true;
       return true;
     }},
    {"--windowed", 0, nullptr, OptionGroup::Display, "play in a window (the dialog's default)",
     [](CommandLine& options, const char*, std::string&) {
       options.display.fullscreen = false;
       return true;
     }},
    {"--mode", 0, "WxH[@HZ]", OptionGroup::Display,
     "picture size, and in full screen the refresh rate (default: the desktop's size, 60 Hz)",
     [](CommandLine& options, const char* value, std::string& error) {
       const std::string text = value;
       const size_t at = text.find('@');
       long width = 0, height = 0, rate = 0;
       // Without an '@' the position is npos, and substr then takes the whole text. "1920x1080@60"
       // is split at 9 into "1920x1080" and "60"; a plain "1920x1080" leaves rate at 0.
       if (!ReadSize(text.substr(0, at), kSmallestPicture, kLargestPicture, width, height) ||
           (at != std::string::npos && !ReadLong(text.substr(at + 1).c_str(), 1, kHighestRefreshRate, rate))) {
         error = std::string("'--mode ") + value + "': give WIDTHxHEIGHT or WIDTHxHEIGHT@HZ, such as 1920x1080@60";
         return false;
       }
       options.display.mode = DisplayRequest::Mode{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                   static_cast<uint32_t>(rate)};
       return true;
     }},
    {"--aspect", 0, "4:3|16:9|16:10", OptionGroup::Display,
     "aspect ratio of the picture; 4:3 letterboxes it (default: the desktop's, 16:9 in a capture)",
     [](CommandLine& options, const char* value, std::string& error) {
       const auto& names = SetupDialogModel::kAspectEntries;
       // What is stored is the place in the dialog's list, so the entries' order carries meaning
       // and a value has to match an entry exactly. The error text below repeats the names by
       // hand.
       for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
         if (std::strcmp(value, names[static_cast<size_t>(i)]) == 0) {
           options.display.aspectIndex = i;
           options.capture.display.aspectIndex = i;
           return true;
         }
       }
       error = std::string("'--aspect ") + value + "': give 4:3, 16:9 or 16:10";
       return false;
     }},
    {"--vsync", 0, nullptr, OptionGroup::Display, "wait for the display's vertical sync",
     [](CommandLine& options, const char*, std::string&) {
       options.display.vsync = true;
       return true;
     }},
    {"--no-vsync", 0, nullptr, OptionGroup::Display, "do not wait for it (the dialog's default)",
     [](CommandLine& options, const char*, std::string&) {
       options.display.vsync = false;
       return true;
     }},
    {"--display", 0, "N", OptionGroup::Display, "open on display N, 0 being the first (default 0)",
     [](CommandLine& options, const char* value, std::string& error) {
       long display = 0;
       if (!ReadLong(value, 0, kLastDisplay, display)) {
         error = std::string("'--display ") + value + "': give a display number, 0 being the first";
         return false;
       }
       options.display.display = static_cast<int32_t>(display);
       return true;
     }},
    {"--loop", 0, nullptr, OptionGroup::Display,
     "play again from the start, each time as a fresh run, until Escape or the window is closed",
     [](CommandLine& options, const char*, std::string&) {
       options.loop = true;
       return true;
     }},
    {"--overlay", 0, nullptr, OptionGroup::Playing,
     "show the working overlay (timeline second and frame, active rows, spectrum, frame times) from the first "
     "frame; with --capture or --frames it is drawn into the pictures",
     [](CommandLine& options, const char*, std::string&) {
       // Set for both kinds of run. The row belongs to Playing and not to Live, because the parser
       // takes a Live option as a sign of a run on a display, which cannot be combined with
       // --capture.
       options.live.overlay = true;
       options.capture.overlay = true;
       return true;
     }},
    {"--paused", 0, nullptr, OptionGroup::Live,
     "hold still at the first frame of --start (or of the timeline), drawn exactly as a run from the beginning "
     "draws it; P plays on",
     [](CommandLine& options, const char*, std::string&) {
       options.live.paused = true;
       return true;
     }},
    {"--shots", 0, "DIR", OptionGroup::Live,
     "where F12 writes its screenshots (default: the current folder)",
     [](CommandLine& options, const char* value, std::string& error) {
       // getopt_long accepts "--shots=" and hands over an empty string, so a missing folder has to
       // be caught here.
       if (!*value) {
         error = "option '--shots' needs a folder";
         return false;
       }
       options.live.shotsFolder = value;
       return true;
     }},
    {"--capture", 0, "FILE", OptionGroup::Headless,
     "render every frame into a video with the music (needs ffmpeg): H.264 yuv420p in limited range, BT.709 "
     "for HD (1280 wide or more, or over 576 high) and BT.601 below, tagged so; AAC sound. Width and height even",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--capture' needs a file name";
         return false;
       }
       // --capture, --frames and --timings each set this flag, and the checks after parsing ask
       // for it instead of looking at the three paths.
       options.headless = true;
       options.capture.videoPath = value;
       return true;
     }},
    {"--preset", 0, "NAME", OptionGroup::Headless,
     "settings for a kind of video: 1080p60 (--size 1920x1080 --fps 60 --antialias 4, x264 CRF 17 at its medium "
     "speed), 2160p60 (the same at 3840x2160) or 720p (--size 1280x720 --fps 60 --antialias 0, CRF 20 at "
     "superfast: a quick look; without a preset, CRF 18 at veryfast). An option given as well, before or after "
     "it, overrides the preset's",
     [](CommandLine& options, const char* value, std::string& error) {
       const Preset* preset = FindPreset(value);
       if (!preset) {
         error = std::string("'--preset ") + value + "': give 1080p60, 2160p60 or 720p";
         return false;
       }
       // Only the name and the encoding are stored now. Size, rate and samples wait for
       // ApplyPreset, when it is known which of them were typed. A second --preset replaces the
       // first in both respects.
       options.preset = value;
       options.capture.encoding.crf = preset->crf;
       options.capture.encoding.speed = preset->speed;
       return true;
     }},
    {"--keep-mp3", 0, nullptr, OptionGroup::Headless,
     "put the soundtrack into the video as the MP3 it is, instead of AAC at 256 kb/s, which video sites take",
     [](CommandLine& options, const char*, std::string&) {
       options.capture.encoding.keepMp3 = true;
       return true;
     }},
    {"--frames", 0, "DIR", OptionGroup::Headless, "write PNG frames into DIR: those of --at and --at-frame",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--frames' needs a folder";
         return false;
       }
       options.headless = true;
       options.capture.framesFolder = value;
       return true;
     }},
    {"--at", 0, "T1,T2,...", OptionGroup::Headless, "timeline seconds of the frames to write",
     [](CommandLine& options, const char* value, std::string& error) {
       if (ReadList(value, options.capture.atTimes, ReadSeconds)) return true;
       error = std::string("'--at ") + value + "': give seconds, such as 12.5,30";
       return false;
     }},
    {"--at-frame", 0, "N1,N2,...", OptionGroup::Headless,
     "numbers of the frames to write, 0 being the first (loading included)",
     [](CommandLine& options, const char* value, std::string& error) {
       // The upper limit here is only a coarse one; CheckFramesWithinRun compares the numbers with
       // the run's real first and last frames.
       auto read = [](const char* text, long& frame) { return ReadLong(text, 0, 100000000, frame); };
       if (ReadList(value, options.capture.atFrames, read)) return true;
       error = std::string("'--at-frame ") + value + "': give frame numbers, such as 0,40,81";
       return false;
     }},
    {"--timings", 0, "FILE", OptionGroup::Headless,
     "start each frame at the display's rate, wait for it, and write what each one took into FILE",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--timings' needs a file name";
         return false;
       }
       options.headless = true;
       options.capture.timingsPath = value;
       return true;
     }},
    {"--size", 0, "WxH", OptionGroup::Headless, "picture size (default 1280x720)",
     [](CommandLine& options, const char* value, std::string& error) {
       long width = 0, height = 0;
       if (!ReadSize(value, kSmallestPicture, kLargestPicture, width, height)) {
         error = std::string("'--size ") + value + "': give WIDTHxHEIGHT, each 16 to 8192, such as 1920x1080";
         return false;
       }
       options.capture.display.width = static_cast<float>(width);
       options.capture.display.height = static_cast<float>(height);
       return true;
     }},
    {"--fps", 0, "N", OptionGroup::Headless, "frames per second of the fixed step (default 60)",
     [](CommandLine& options, const char* value, std::string& error) {
       long fps = 0;
       // At least 1, because CheckTimesWithinRun and the capture itself divide by the rate.
       if (!ReadLong(value, 1, 240, fps)) {
         error = std::string("'--fps ") + value + "': give a whole number from 1 to 240";
         return false;
       }
       options.capture.fps = static_cast<int>(fps);
       return true;
     }},
    {"--end", 0, "SECONDS", OptionGroup::Headless,
     "stop before the first frame at this timeline second: --start A --end B gives the frames of [A, B), which "
     "join without a gap to those of --start B",
     [](CommandLine& options, const char* value, std::string& error) {
       double seconds = 0;
       // No frame comes before second 0, so an end there would leave nothing to draw. Whether the
       // end lies after --start is left to CheckEnd, as either may be given first.
       if (!ReadSeconds(value, seconds) || seconds <= 0) {
         error = std::string("'--end ") + value + "': give timeline seconds above 0, such as 60";
         return false;
       }
       options.capture.end = seconds;
       return true;
     }},
    {"--no-audio", 0, nullptr, OptionGroup::Headless, "write the video without the soundtrack",
     [](CommandLine& options, const char*, std::string&) {
       options.capture.noAudio = true;
       return true;
     }},
    {"--jobs", 0, "N", OptionGroup::Headless,
     "render the video in segments, N processes at once, each with its share of the cores, and join them "
     "losslessly (default: half the cores; 1: one process)",
     [](CommandLine& options, const char* value, std::string& error) {
       long jobs = 0;
       // 1 is not the same as leaving the option out: it stores 1 instead of 0, and JobsFor then
       // keeps to one process where a video alone would otherwise get the default number.
       if (!ReadLong(value, 1, kMostJobs, jobs)) {
         error = std::string("'--jobs ") + value + "': give a number of processes from 1 to " +
                 std::to_string(kMostJobs);
         return false;
       }
       options.capture.jobs = static_cast<int>(jobs);
       return true;
     }},
    {"--join", 0, nullptr, OptionGroup::Headless,
     "join the segment videos named after the options, in that order, into the --capture FILE with the "
     "soundtrack, as --jobs does; give the --start, --effect and --fps of the segments' run",
     [](CommandLine& options, const char*, std::string&) {
       // Takes no value itself. The segments' names are arguments without an option, which the
       // parser gathers in joinParts wherever they stand on the line.
       options.capture.join = true;
       return true;
     }},
    {"--list-segments", 0, nullptr, OptionGroup::Program,
     "print the segments --jobs splits the run into, one line of --start and --end options each, and exit",
     [](CommandLine& options, const char*, std::string&) {
       // Also lifts the rules of CheckSegments, and those that tie --size, --fps and --end to a
       // headless run, so a split can be printed without naming an output.
       options.listSegments = true;
       return true;
     }},
    {"--list-effects", 0, nullptr, OptionGroup::Program, "list the effect classes that --effect can play, and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.listEffects = true;
       return true;
     }},
    {"--list-timeline", 0, nullptr, OptionGroup::Program,
     "list the timeline's rows, one a line (number, start and duration in seconds, effect id and name), and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.listTimeline = true;
       return true;
     }},
    {"--help", 'h', nullptr, OptionGroup::Program, "show this help and exit",
     [](CommandLine& options, const char*, std::string&) {
       // Only noted here. Parsing goes on, so a mistake elsewhere on the line is still refused,
       // and acting on the flag is up to the caller.
       options.help = true;
       return true;
     }},
    {"--version", 0, nullptr, OptionGroup::Program, "show the version and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.version = true;
       return true;
     }},
};

// A time the run cannot reach is refused before minutes of rendering. The
// presentation ends where the timeline's last effect expires (that effect
// has no outro); an effect played alone ends the run after its seconds.
// The last row may start a frame late and the frame in which the run ends
// is still drawn, so two frames more are allowed.
bool CheckTimesWithinRun(const CommandLine& options, std::string& error) {
  const bool alone = options.play.effect != EffectClassId::None;
  const double end = PlayEnd(options.play);
  // At 60 fps the two frames are about 0.033 s. With a run ending at 100 s, a picture at 100.03 is
  // accepted and one at 100.04 refused.
  const double latest = end + 2.0 / options.capture.fps;
  for (double time : options.capture.atTimes) {
    if (time <= latest) continue;
    char text[160];
    std::snprintf(text, sizeof text,
                  alone ? "'--at %g': past the end of the run, which plays the effect for %g s"
                        : "'--at %g': past the end of the presentation, which ends at %g s",
                  time, end);
    error = text;
    return false;
  }
  return true;
}

// A start past the end leaves nothing to show; a picture before the start
// is never drawn.
bool CheckStart(const CommandLine& options, std::string& error) {
  const std::optional<double> start = options.play.start;
  if (!start) return true;
  char text[96];
  const double end = PlayEnd(options.play);
  // A start exactly at the end is accepted; only one beyond it is refused.
  if (*start > end) {
    std::snprintf(text, sizeof text, "'--start %g': the run ends at %g s", *start, end);
    error = text;
    return false;
  }
  for (double at : options.capture.atTimes) {
    // A picture at the very second of the start passes, since the run's first frame can still show
    // it.
    if (at >= *start) continue;
    std::snprintf(text, sizeof text, "'--at %g' lies before '--start %g'", at, *start);
    error = text;
    return false;
  }
  return true;
}

// A frame number past the run's last frame, or before the first frame of
// --start, is never drawn: known here, before the minutes of a run.
bool CheckFramesWithinRun(const CommandLine& options, std::string& error) {
  const std::vector<long>& atFrames = options.capture.atFrames;
  if (atFrames.empty()) return true;
  const int fps = options.capture.fps;
  const long last = LastFrame(options.play, fps);
  const long first = options.play.start ? FirstFrameAt(*options.play.start, fps) : 0;
  for (long frame : atFrames) {
    if (frame > last) {
      error = "'--at-frame " + std::to_string(frame) + "': past the end of the run, whose last frame is " +
              std::to_string(last) + " at " + std::to_string(fps) + " fps";
      return false;
    }
    // Without --start, first is 0, and --at-frame is read as 0 or more, so this can be true only
    // when a start was given. That is why the start is read below without asking whether there is
    // one.
    if (frame < first) {
      char start[32];
      std::snprintf(start, sizeof start, "%g", *options.play.start);
      error = "'--at-frame " + std::to_string(frame) + "' lies before '--start " + start + "', which is frame " +
              std::to_string(first) + " at " + std::to_string(fps) + " fps";
      return false;
    }
  }
  return true;
}

// A segment's end lies after its start; a picture at or after the end is
// never drawn.
bool CheckEnd(const CommandLine& options, std::string& error) {
  const std::optional<double> end = options.capture.end;
  if (!end) return true;
  char text[128];
  const double start = options.play.start.value_or(0.0);
  // Equal times are refused too, because the stretch from start up to end would hold no frame.
  // Without --start nothing needs comparing, as --end was read as more than 0.
  if (options.play.start && *end <= start) {
    std::snprintf(text, sizeof text, "'--end %g' lies at or before '--start %g'", *end, start);
    error = text;
    return false;
  }
  for (double at : options.capture.atTimes) {
    // The end itself is outside the run: with --end 60, a picture at 59.9 passes and one at 60 is
    // refused.
    if (at < *end) continue;
    std::snprintf(text, sizeof text, "'--at %g' lies at or after '--end %g'", at, *end);
    error = text;
    return false;
  }
  // Pictures asked for by number are compared in frames, so the end's second is first turned into
  // the number of the first frame that is no longer drawn.
  const long endFrame = FirstFrameAt(*end, options.capture.fps);
  for (long frame : options.capture.atFrames) {
    if (frame < endFrame) continue;
    std::snprintf(text, sizeof text, "'--at-frame %ld' lies at or after '--end %g', which is frame %ld", frame,
                  *end, endFrame);
    error = text;
    return false;
  }
  return true;
}

// Several processes and joined segments make a video alone.
bool CheckSegments(const CommandLine& options, bool jobsGiven, std::string& error) {
  const CaptureOptions& capture = options.capture;
  // Printing the segments renders nothing, so the rules about outputs below do not apply to it.
  if (options.listSegments) return true;
  // The same condition as in JobsFor, which gives several processes by default to just such a run.
  // The two have to change together.
  const bool videoAlone = !capture.videoPath.empty() && capture.framesFolder.empty() && capture.timingsPath.empty();
  // '--jobs 1' beside --capture and --frames passes, as one process is what such a run uses
  // anyway. Without a video the next test refuses it whatever its number.
  if (jobsGiven && capture.jobs > 1 && !videoAlone) {
    error = "'--jobs' goes with '--capture' alone, not with '--frames' or '--timings'";
    return false;
  }
  if ((jobsGiven || capture.noAudio) && capture.videoPath.empty()) {
    error = std::string("'") + (jobsGiven ? "--jobs" : "--no-audio") + "' goes with '--capture FILE'";
    return false;
  }
  if (!capture.join) return true;
  // No --jobs or '--jobs 1' is accepted for a join, so only a larger number is refused here.
  if (!videoAlone || capture.jobs > 1) {
    error = "'--join' goes with '--capture FILE' alone, not with '--frames', '--timings' or '--jobs'";
    return false;
  }
  // The opposite case, names without --join, has already been refused by ParseCommandLine.
  if (capture.joinParts.empty()) {
    error = "'--join' needs the segment videos after the options";
    return false;
  }
  return true;
}

// Options that only make sense together. displayOption: the first option
// given that only a run on a display takes (--aspect serves both).
bool CheckCombination(const CommandLine& options, bool sizeGiven, bool secondsGiven, bool jobsGiven,
                      const char* displayOption, std::string& error) {
  const CaptureOptions& capture = options.capture;
  // play.seconds holds a default, so its value cannot show whether --for was typed. The flags
  // passed in say so for --for and --jobs, and sizeGiven for --size and --fps together.
  if (secondsGiven && options.play.effect == EffectClassId::None) {
    error = "'--for' goes with '--effect ID'";
    return false;
  }
  // Start and end are judged first, so when a line holds several mistakes of this kind, theirs is
  // the one reported.
  if (!CheckStart(options, error) || !CheckEnd(options, error)) return false;
  bool picked = !capture.atTimes.empty() || !capture.atFrames.empty();
  if (picked && capture.framesFolder.empty()) {
    error = "'--at' and '--at-frame' go with '--frames DIR'";
    return false;
  }
  // The opposite of the rule above: a folder without times or numbers would give a run that writes
  // no picture.
  if (!capture.framesFolder.empty() && !picked) {
    error = "'--frames' needs '--at' or '--at-frame' to say which frames";
    return false;
  }
  if (sizeGiven && !options.headless && !options.listSegments) {
    error = "'--size' and '--fps' go with '--capture', '--frames' or '--timings'";
    return false;
  }
  if (capture.end && !options.headless && !options.listSegments) {
    error = "'--end' goes with '--capture', '--frames' or '--timings'";
    return false;
  }
  if (!CheckSegments(options, jobsGiven, error)) return false;
  // --paused and --shots count here as well, because the parser notes options of the Live group
  // together with those of Display.
  if (displayOption && options.headless) {
    error = std::string("'") + displayOption + "' goes with a run on a display, not with '--capture', '--frames' or '--timings'";
    return false;
  }
  return CheckTimesWithinRun(options, error) && CheckFramesWithinRun(options, error);
}

// getopt_long's value for a row: its short letter, or one past any letter.
constexpr int kFirstLongOnly = 256;
// Values below 256 are left to the short letters and to what getopt_long returns on its own: 1,
// '?' and ':'. --help gives 'h', while --antialias, row 3 of the table, gives 259.
int OptionValue(size_t row) {
  return kOptions[row].shortName ? kOptions[row].shortName : kFirstLongOnly + static_cast<int>(row);
}

// Undoes OptionValue by searching with it, so the two cannot disagree. Null when no row has the
// value, which is how Refusal notices an option that is not in the table.
const OptionRow* RowOfValue(int value) {
  for (size_t row = 0; row < std::size(kOptions); ++row) {
    if (OptionValue(row) == value) return &kOptions[row];
  }
  return nullptr;
}

// Why getopt_long refused the argument it stopped at.
std::string Refusal(const char* argument, int option) {
  // getopt_long sets optopt to the row's value when it knew the option but not its use. A --start
  // at the end of the line lacks its value, and "--loop=1" has one it does not take; valueName
  // tells the two apart.
  if (const OptionRow* row = RowOfValue(option)) {
    if (row->valueName) return std::string("option '") + row->name + "' needs a value (" + row->valueName + ")";
    return std::string("option '") + row->name + "' takes no value";
  }
  // What is left here with a value is an unknown short letter. For a long option that is unknown
  // or ambiguous, getopt_long sets 0.
  if (option) return std::string("unknown option '-") + static_cast<char>(option) + "'";
  // An abbreviation of more than one long option.
  const std::string given = std::string(argument).substr(0, std::string(argument).find('='));
  std::string matches;
  for (const OptionRow& row : kOptions) {
    // The size test keeps out a bare "--", which would match each row. "--list" fits
    // --list-segments, --list-effects and --list-timeline and is reported as ambiguous with all
    // three names, while an unknown word fits none and falls through.
    if (given.size() > 2 && std::strncmp(row.name, given.c_str(), given.size()) == 0) {
      matches += (matches.empty() ? "" : ", ") + std::string(row.name);
    }
  }
  if (!matches.empty()) return "option '" + given + "' is ambiguous: " + matches;
  return std::string("unknown option '") + argument + "'";
}

// The words of text, broken into lines of at most width columns; every line
// but the first starts at column indent.
void PrintWrapped(std::FILE* out, const std::string& text, size_t indent, size_t width) {
  // Nothing is printed to get there: the caller has to have brought the output to column indent
  // already.
  size_t column = indent;
  bool first = true;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. At column 74 of 80 a word of 5 letters still fits, and
    // one of 6 starts a new line. The first word on a line is never moved, so one longer than the
    // whole width is printed beyond it.
    if (!first && column + 1 + word.size() > width) {
      std::fprintf(out, "\n%*s", static_cast<int>(indent), "");
      column = indent;
      // The indent has been printed already, so the next word goes without a space before it.
      first = true;
    }
    std::fprintf(out, "%s%s", first ? "" : " ", word.c_str());
    column += word.size() + (first ? 0 : 1);
    first = false;
    start = end + 1;
  }
  std::fputc('\n', out);
}

constexpr size_t kHelpWidth = 80;
constexpr size_t kHelpColumn = 30;

// "  -h, --help" or "      --mode=WxH[@HZ]", then the text from the column.
void PrintRow(std::FILE* out, const std::string& left, const std::string& text) {
  std::fprintf(out, "%s", left.c_str());
  // At least one space has to stand between the option and its text. A left part of 29 characters
  // still fits beside it; from 30 on the text begins on the next line.
  if (left.size() + 1 > kHelpColumn) {
    std::fprintf(out, "\n%*s", static_cast<int>(kHelpColumn), "");
  } else {
    std::fprintf(out, "%*s", static_cast<int>(kHelpColumn - left.size()), "");
  }
  PrintWrapped(out, text, kHelpColumn, kHelpWidth);
}

void PrintGroup(std::FILE* out, OptionGroup group, const char* heading) {
  std::fprintf(out, "\n");
  PrintWrapped(out, heading, 0, kHelpWidth);
  // Within a group the rows keep the order of kOptions, so moving a row there moves it in the
  // help. Rows of one group need not stand together.
  for (const OptionRow& row : kOptions) {
    if (row.group != group) continue;
    // Six spaces are as wide as "  -h, ", which keeps the long names in one column.
    std::string left = row.shortName ? std::string("  -") + row.shortName + ", " : std::string(6, ' ');
    left += row.name;
    if (row.valueName) left += std::string("=") + row.valueName;
    PrintRow(out, left, row.help);
  }
}

const OptionRow* RowNamed(const char* name) {
  for (const OptionRow& row : kOptions) {
    if (!std::strcmp(row.name, name)) return &row;
  }
  return nullptr;
}

// The preset's options that were not given themselves, as if given; they
// go with a run without a window, as --size does.
bool ApplyPreset(CommandLine& options, const std::set<std::string>& given, std::string& error) {
  // Tested after the whole line is read, because --capture, --frames or --timings may follow the
  // preset.
  if (!options.headless) {
    error = "'--preset' goes with '--capture', '--frames' or '--timings'";
    return false;
  }
  for (const Preset::Setting& setting : FindPreset(options.preset)->settings) {
    // Goes through the row's own apply, so a preset's value meets the same checks as a typed one
    // and is stored in the same places. With '--preset 1080p60 --fps 30' the size and the samples
    // come from the preset and the rate stays 30, whichever option came first.
    if (!given.count(setting.option) && !RowNamed(setting.option)->apply(options, setting.value, error)) return false;
  }
  return true;
}

}  // namespace

namespace {

// getopt_long's table of the options, and its string of the short ones.
std::vector<option> GetoptTable(std::string& shortOptions) {
  std::vector<option> longOptions;
  // Leading '-': other arguments come back in order, as 1; ':': a missing
  // value comes back as ':'. Nothing is printed by getopt itself.
  shortOptions = "-:";
  for (size_t row = 0; row < std::size(kOptions); ++row) {
    const OptionRow& r = kOptions[row];
    // getopt_long wants names without their dashes, hence the + 2. The null flag pointer makes it
    // return the row's value instead of storing it. The names point into kOptions and stay valid
    // after this function returns.
    longOptions.push_back({r.name + 2, r.valueName ? required_argument : no_argument, nullptr, OptionValue(row)});
    // A letter alone stands for an option without a value, as for -h. A short option that takes
    // one would need a ':' added after its letter.
    if (r.shortName) shortOptions += r.shortName;
  }
  // getopt_long has no count to go by and stops at this row of zeros.
  longOptions.push_back({nullptr, 0, nullptr, 0});
  return longOptions;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
  // Nothing from an earlier parse remains. After a refusal, options holds whatever was stored up
  // to that point, so it is of use only when the result is true.
  options = {};
  std::string shortOptions;
  const std::vector<option> longOptions = GetoptTable(shortOptions);
  // getopt_long may reorder what it is given; the caller's stays as it is.
  std::vector<char*> arguments;
  std::vector<std::string> copies(argv, argv + argc);
  // The pointers lead into the strings of copies, which therefore must neither grow nor change
  // until parsing is over.
  for (std::string& copy : copies) arguments.push_back(copy.data());
  arguments.push_back(nullptr);

  const char* displayOption = nullptr;
  std::set<std::string> given;  // by name
  // Stays 0 until the first call of getopt_long, although the scan begins at argument 1; from
  // allows for that, or the program's name would be forwarded with the first option.
  optind = 0;  // a fresh scan, as for a new process
  opterr = 0;
  for (;;) {
    // What the option takes: from here to optind after it.
    const int from = optind == 0 ? 1 : optind;
    const int value = getopt_long(argc, arguments.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (value == -1) break;
    // An argument that belongs to no option. It is kept whether or not --join has been seen, since
    // --join may still come, and judged after the loop.
    if (value == 1) {
      options.capture.joinParts.push_back(optarg);
      continue;
    }
    if (value == '?' || value == ':') {
      // After an unknown or ambiguous long option optind already stands behind it, so the argument
      // to quote is one back.
      error = Refusal(arguments[optind - 1], optopt);
      return false;
    }
    const OptionRow* row = RowOfValue(value);
    // The value came from the table built out of kOptions, so a row is found for it. Options take
    // effect in the order given: a repeated one replaces its earlier value, or adds to the list in
    // the case of --at and --at-frame.
    if (!row->apply(options, optarg, error)) return false;
    // The row's full name is noted and not what was typed, so an abbreviation such as "--siz" also
    // keeps a preset from overriding the size.
    given.insert(row->name);
    // The segments' processes get the command line but for the jobs.
    if (std::strcmp(row->name, "--jobs") != 0) {
      // The leading '-' of the short options keeps the arguments in order, so from and optind
      // count in copies too. In "kelvane --jobs 4 --fps 30", --fps runs from 3 to before 5, and
      // both its words are forwarded while those of --jobs are not.
      options.capture.forwarded.insert(options.capture.forwarded.end(), copies.begin() + from,
                                       copies.begin() + optind);
    }
    const bool onDisplay = row->group == OptionGroup::Display || row->group == OptionGroup::Live;
    if (onDisplay && std::strcmp(row->name, "--aspect") != 0 && !displayOption) {
      displayOption = row->name;
    }
  }
  // What follows "--" is not an option: segment videos for --join.
  for (; optind < argc; ++optind) options.capture.joinParts.emplace_back(arguments[optind]);
  // Waits for the end of the line because --join may stand after the names.
  if (!options.capture.join && !options.capture.joinParts.empty()) {
    error = "unexpected argument '" + options.capture.joinParts.front() + "'";
    return false;
  }
  // Comes before CheckCombination, whose checks turn seconds into frames with a rate the preset
  // may have set.
  if (!options.preset.empty() && !ApplyPreset(options, given, error)) return false;
  if (options.capture.encoding.keepMp3 && options.capture.videoPath.empty()) {
    error = "'--keep-mp3' goes with '--capture FILE'";
    return false;
  }
  // given holds only what was typed, so size and rate filled in by a preset do not count here.
  const bool captureSettingGiven = given.count("--size") || given.count("--fps");
  return CheckCombination(options, captureSettingGiven, given.count("--for") > 0, given.count("--jobs") > 0,
                          displayOption, error);
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "Usage: kelvane [OPTION]...\n");
  PrintWrapped(out,
               "Kelvane 2008 by Qarn, a real-time presentation of about two and a half minutes. Without options "
               "it asks for the display settings in a dialog, then plays and exits.",
               0, kHelpWidth);
  std::fprintf(out, "\nA value goes after '=' or as the next argument: --start=88 or --start 88.\n");
  // The options are printed from kOptions, so a new row appears by itself; the keys, the
  // environment and the exit codes further down are written out here and have to be kept in step
  // by hand. A new group would need its own call.
  PrintGroup(out, OptionGroup::Playing, "Playing, in every running mode:");
  PrintGroup(out, OptionGroup::Display,
             "On a display, without the dialog (any of these skips it; what is not given is what the dialog "
             "would preselect):");
  PrintGroup(out, OptionGroup::Live, "Working on it while it plays on a display (these do not skip the dialog):");
  PrintGroup(out, OptionGroup::Headless,
             "Without a window, at a fixed step, frame-exactly (--capture, --frames or --timings; no display "
             "needed):");
  PrintGroup(out, OptionGroup::Program, "Other:");
  std::fprintf(out, "\nKeys while it plays:\n");
  PrintRow(out, "  Escape", "quit at once");
  PrintRow(out, "  Space (held)", "run the animations four times as fast (the music does not follow)");
  PrintRow(out, "  P", "pause or play on: the timeline and the music stand still");
  PrintRow(out, "  . (full stop)", "while paused, step one frame of 1/60 s");
  PrintRow(out, "  F1", "show or hide the working overlay");
  PrintRow(out, "  F12",
           "write the picture without the overlay as a PNG named by its timeline second, such as "
           "shot_045.250.png, into the current folder or --shots DIR, as --frames writes it");
  PrintRow(out, "  Home", "restart from timeline second 0, as a fresh run");
  PrintRow(out, "  digits, Enter",
           "with the overlay shown: restart at the second typed (such as 57.5), as a fresh run with --start");
  std::fprintf(out, "\nEnvironment:\n");
  PrintRow(out, "  KELVANE_DATA=DIR",
           "read each asset from the file of its name in DIR, where there is one, instead of the copy built "
           "into the program");
  std::fprintf(out, "\nExit status:\n");
  PrintRow(out, "  0", "played to the end, or ended by Escape, by closing the window or by the dialog's Exit");
  PrintRow(out, "  1",
           "the run failed: no display, window or OpenGL 3.3, a sample count the driver does not offer, or a "
           "capture that could not be written");
  PrintRow(out, "  2", "the command line was wrong, or asked for what the run cannot give: a frame it never draws, a video "
                      "format ffmpeg does not have or an odd video size, a time an effect played alone ends before");
  // These are 128 plus the signal's number, 2 and 15, as SignalExitCode works them out.
  PrintRow(out, "  130, 143",
           "a capture stopped by Ctrl-C (SIGINT) or SIGTERM; what it had not finished is removed");
}

void PrintVersion(std::FILE* out, const char* version) { std::fprintf(out, "kelvane %s\n", version); }

std::vector<OptionName> ListOptions() {
  std::vector<OptionName> names;
  // A flag's null valueName is handed on as it is, which lets the caller tell flags from options
  // with a value.
  for (const OptionRow& row : kOptions) names.push_back({row.name, row.valueName});
  return names;
}

void PrintTimeline(std::FILE* out) {
  for (int32_t row = 0; row < TimelineRowCount; ++row) {
    const TimelineEntry& entry = Timeline[row];
    // Rows are numbered from 0 in the order of the timeline. The fixed widths keep the columns
    // straight for two-digit numbers and for times up to 9999.999 s.
    std::fprintf(out, "%2d  %8.3f  %8.3f  %2d  %s\n", static_cast<int>(row), static_cast<double>(entry.start),
                 static_cast<double>(entry.duration), static_cast<int>(entry.id), EffectClassName(entry.id).c_str());
  }
}

void PrintEffectClasses(std::FILE* out) {
  // The registry keeps no order; a list by id reads better.
  std::map<EffectClassId, std::string> byId;
  // The classes form a linked list that ends in null; an empty registry prints nothing.
  for (CEffectClass* factory = CEffectClass::registryHead; factory; factory = factory->next) {
    char name[257];
    // The map keeps its own copy of the text, so the next class may reuse the buffer. Should two
    // classes share an id, the one met later replaces the other.
    byId[factory->GetId()] = factory->GetName(name);
  }
  for (const auto& [id, name] : byId) std::fprintf(out, "%2d  %s\n", static_cast<int>(id), name.c_str());
}
