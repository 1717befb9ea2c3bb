#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/effect_class.h"


namespace {

// Whole numbers and seconds are read strictly: "12abc" or "" is an error.
bool ReadLong(const char* text, long low, long high, long& value) {
  errno = 0;
  char* end = nullptr;
  long read = std::strtol(text, &end, 10);
  if (errno || end == text || *end || read < low || read > high) return false;
  value = read;
  return true;
}

bool ReadSeconds(const char* text, double& value) {
  errno = 0;
  char* end = nullptr;
  double read = std::strtod(text, &end);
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
    size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    T value{};
    if (!read(item.c_str(), value)) return false;
    values.push_back(value);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// A preview is for looking at one effect, not for leaving running.
constexpr double kLongestEffectPlay = 3600.0;

struct OptionRow {
  const char* name;
  const char* valueName;  // null for a flag
  const char* help;
  // Stores the option; false with the reason when its value is unusable.
  bool (*apply)(CommandLine& options, const char* value, std::string& error);
};

constexpr OptionRow kOptions[] = {
    {"--help", nullptr, "show this help and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.help = true;
       return true;
     }},
    {"--list-effects", nullptr, "list the effect classes that --effect can play, and exit",
     [](CommandLine& options, const char*, std::string&) {
       options.listEffects = true;
       return true;
     }},
    {"--effect", "ID", "after loading, play only the effect class ID instead of the presentation",
     [](CommandLine& options, const char* value, std::string& error) {
       long id = 0;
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
    {"--for", "SECONDS", "how long --effect plays before the run ends (default 20)",
     [](CommandLine& options, const char* value, std::string& error) {
       double seconds = 0;
       if (!ReadSeconds(value, seconds) || seconds <= 0 || seconds > kLongestEffectPlay) {
         error = std::string("'--for ") + value + "': give seconds above 0, at most an hour";
         return false;
       }
       options.play.seconds = static_cast<float>(seconds);
       return true;
     }},
    {"--start", "SECONDS", "begin at this timeline second, exactly as a run from the beginning shows it",
     [](CommandLine& options, const char* value, std::string& error) {
       double seconds = 0;
       if (!ReadSeconds(value, seconds)) {
         error = std::string("'--start ") + value + "': give timeline seconds, such as 57.5";
         return false;
       }
       options.play.start = seconds;
       return true;
     }},
    {"--capture", "FILE", "render every frame without a window into a video with the music (needs ffmpeg)",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--capture' needs a file name";
         return false;
       }
       options.headless = true;
       options.capture.videoPath = value;
       return true;
     }},
    {"--frames", "DIR", "render without a window and write PNG frames into DIR (with --at, --at-frame)",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--frames' needs a folder";
         return false;
       }
       options.headless = true;
       options.capture.framesFolder = value;
       return true;
     }},
    {"--timings", "FILE", "render without a window, each frame started at the display's rate and waited for, and write what each one took into FILE",
     [](CommandLine& options, const char* value, std::string& error) {
       if (!*value) {
         error = "option '--timings' needs a file name";
         return false;
       }
       options.headless = true;
       options.capture.timingsPath = value;
       return true;
     }},
    {"--at", "T1,T2,...", "timeline seconds of the frames to write",
     [](CommandLine& options, const char* value, std::string& error) {
       if (ReadList(value, options.capture.atTimes, ReadSeconds)) return true;
       error = std::string("'--at ") + value + "': give seconds, such as 12.5,30";
       return false;
     }},
    {"--at-frame", "N1,N2,...", "numbers of the frames to write, 0 being the first (loading included)",
     [](CommandLine& options, const char* value, std::string& error) {
       auto read = [](const char* text, long& frame) { return ReadLong(text, 0, 100000000, frame); };
       if (ReadList(value, options.capture.atFrames, read)) return true;
       error = std::string("'--at-frame ") + value + "': give frame numbers, such as 0,40,81";
       return false;
     }},
    {"--size", "WxH", "picture size of a capture (default 1280x720)",
     [](CommandLine& options, const char* value, std::string& error) {
       std::string text = value;
       size_t x = text.find('x');
       long width = 0, height = 0;
       if (x == std::string::npos || !ReadLong(text.substr(0, x).c_str(), 16, 8192, width) ||
           !ReadLong(text.substr(x + 1).c_str(), 16, 8192, height)) {
         error = std::string("'--size ") + value + "': give WIDTHxHEIGHT, each 16 to 8192, such as 1920x1080";
         return false;
       }
       options.capture.display.width = static_cast<float>(width);
       options.capture.display.height = static_cast<float>(height);
       return true;
     }},
    {"--aspect", "4:3|16:9|16:10", "aspect ratio of a capture (default 16:9)",
     [](CommandLine& options, const char* value, std::string& error) {
       const char* names[] = {"4:3", "16:9", "16:10"};
       for (int32_t i = 0; i < 3; ++i) {
         if (std::strcmp(value, names[i]) == 0) {
           options.capture.display.aspectIndex = i;
           return true;
         }
       }
       error = std::string("'--aspect ") + value + "': give 4:3, 16:9 or 16:10";
       return false;
     }},
    {"--fps", "N", "frames per second of a capture (default 60)",
     [](CommandLine& options, const char* value, std::string& error) {
       long fps = 0;
       if (!ReadLong(value, 1, 240, fps)) {
         error = std::string("'--fps ") + value + "': give a whole number from 1 to 240";
         return false;
       }
       options.capture.fps = static_cast<int>(fps);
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
  if (*start > end) {
    std::snprintf(text, sizeof text, "'--start %g': the run ends at %g s", *start, end);
    error = text;
    return false;
  }
  for (double at : options.capture.atTimes) {
    if (at >= *start) continue;
    std::snprintf(text, sizeof text, "'--at %g' lies before '--start %g'", at, *start);
    error = text;
    return false;
  }
  return true;
}

// Options that only make sense together.
bool CheckCombination(const CommandLine& options, bool sizeGiven, bool secondsGiven, std::string& error) {
  const CaptureOptions& capture = options.capture;
  if (secondsGiven && options.play.effect == EffectClassId::None) {
    error = "'--for' goes with '--effect ID'";
    return false;
  }
  if (!CheckStart(options, error)) return false;
  bool picked = !capture.atTimes.empty() || !capture.atFrames.empty();
  if (picked && capture.framesFolder.empty()) {
    error = "'--at' and '--at-frame' go with '--frames DIR'";
    return false;
  }
  if (!capture.framesFolder.empty() && !picked) {
    error = "'--frames' needs '--at' or '--at-frame' to say which frames";
    return false;
  }
  if (sizeGiven && !options.headless) {
    error = "'--size', '--aspect' and '--fps' go with '--capture' or '--frames'";
    return false;
  }
  return CheckTimesWithinRun(options, error);
}

const OptionRow* FindOption(const char* name) {
  for (const OptionRow& row : kOptions) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
  options = {};
  bool captureSettingGiven = false;
  bool secondsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const OptionRow* row = FindOption(argument);
    if (!row) {
      error = std::string(argument[0] == '-' ? "unknown option '" : "unexpected argument '") + argument + "'";
      return false;
    }
    const char* value = nullptr;
    if (row->valueName) {
      if (i + 1 >= argc) {
        error = std::string("option '") + row->name + "' needs a value (" + row->valueName + ")";
        return false;
      }
      value = argv[++i];
    }
    if (!row->apply(options, value, error)) return false;
    captureSettingGiven |= !std::strcmp(row->name, "--size") || !std::strcmp(row->name, "--aspect") ||
                           !std::strcmp(row->name, "--fps");
    secondsGiven |= !std::strcmp(row->name, "--for");
  }
  return CheckCombination(options, captureSettingGiven, secondsGiven, error);
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: kelvane [OPTION]...\n"
               "Kelvane 2008 by Qarn, a real-time presentation. Without options it asks for\n"
               "the display settings and plays; Escape quits, holding Space speeds it up.\n"
               "\n"
               "Options:\n");
  for (const OptionRow& row : kOptions) {
    std::string left = row.name;
    if (row.valueName) left += std::string(" ") + row.valueName;
    std::fprintf(out, "  %-22s %s\n", left.c_str(), row.help);
  }
}

void PrintEffectClasses(std::FILE* out) {
  // The registry keeps no order; a list by id reads better.
  std::map<EffectClassId, std::string> byId;
  for (CEffectClass* factory = CEffectClass::registryHead; factory; factory = factory->next) {
    char name[257];
    byId[factory->GetId()] = factory->GetName(name);
  }
  for (const auto& [id, name] : byId) std::fprintf(out, "%2d  %s\n", static_cast<int>(id), name.c_str());
}
