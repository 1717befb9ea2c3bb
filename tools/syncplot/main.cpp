// syncplot: decodes an MP3 through the presentation's own music path and
// plots the three SYNC values over timeline time, with the spans in which
// the RGB split and the wireframe read them: where the picture will pulse.
//
//   syncplot MUSIC.mp3 PLOT.png [--csv FILE] [--offset SECONDS] [--fps N] [--width PIXELS]
//
// --offset: music time minus timeline time (default 2.68 s, the loading
//           screen's wipe: the music starts when it begins, the timeline
//           when it ends)
// --fps:    frames per second at which the values are read (default 60)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plot.h"
#include "platform/formats/png_encoder.h"
#include "sync_series.h"

namespace {

struct Options {
  std::string input;
  std::string png;
  std::string csv;
  double offset = 2.68;
  double fps = 60.0;
  int width = 1600;
};

int Usage() {
  std::fprintf(stderr,
               "usage: syncplot MUSIC.mp3 PLOT.png [--csv FILE] [--offset SECONDS] [--fps N] [--width PIXELS]\n");
  return 2;
}

bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options* options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    double number = 0.0;
    if (arg == "--csv" && hasValue) {
      options->csv = argv[++i];
    } else if (arg == "--offset" && hasValue && ParseNumber(argv[++i], &number)) {
      options->offset = number;
    } else if (arg == "--fps" && hasValue && ParseNumber(argv[++i], &number) && number >= 1.0) {
      options->fps = number;
    } else if (arg == "--width" && hasValue && ParseNumber(argv[++i], &number) && number >= 400 && number <= 16000) {
      options->width = static_cast<int>(number);
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      return false;
    }
  }
  if (positional.size() != 2) return false;
  options->input = positional[0];
  options->png = positional[1];
  return true;
}

bool WriteCsv(const std::vector<SyncFrame>& frames, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  std::fprintf(file, "music_s,timeline_s");
  for (const SyncEntry& entry : SyncTable) std::fprintf(file, ",%s", entry.name);
  std::fprintf(file, ",rgb_split_on,rgb_split_scale,wireframe_overlay\n");
  for (const SyncFrame& f : frames) {
    std::fprintf(file, "%.4f,%.4f", f.musicTime, f.timelineTime);
    for (float value : f.values) std::fprintf(file, ",%.6g", value);
    std::fprintf(file, ",%d,%.6g,%d\n", f.rgbSplitOn ? 1 : 0, f.rgbSplitScale, f.wireframeOverlay ? 1 : 0);
  }
  return std::fclose(file) == 0;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) return Usage();
  std::ifstream in(options.input, std::ios::binary);
  std::vector<unsigned char> mp3{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "syncplot: cannot read %s\n", options.input.c_str());
    return 1;
  }
  std::vector<SyncFrame> frames = ComputeSyncSeries(mp3, options.fps, options.offset);
  if (frames.size() < 2) {
    std::fprintf(stderr, "syncplot: %s holds no playable MPEG audio\n", options.input.c_str());
    return 1;
  }
  char title[256];
  std::snprintf(title, sizeof title, "%s   %.1f S OF MUSIC   TIMELINE = MUSIC - %.3g S   %g FPS",
                BaseName(options.input).c_str(), frames.back().musicTime, options.offset, options.fps);
  Canvas plot = PlotSyncSeries(frames, title, options.width);
  if (!formats::WritePngFile(options.png, plot.Pixels().data(), static_cast<uint32_t>(plot.Width()),
                             static_cast<uint32_t>(plot.Height()), formats::PngChannels::Rgb)) {
    std::fprintf(stderr, "syncplot: cannot write %s\n", options.png.c_str());
    return 1;
  }
  if (!options.csv.empty() && !WriteCsv(frames, options.csv)) {
    std::fprintf(stderr, "syncplot: cannot write %s\n", options.csv.c_str());
    return 1;
  }
  return 0;
}
