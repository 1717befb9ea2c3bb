/*
 * Picks the frames to keep and writes them as RGB PNG files. Matches is called with rising frame
 * numbers and moves a cursor through the sorted times; AllWritten and FirstMissed then read that
 * cursor and the frame lists to tell what is still outstanding.
 */
#include "app/frame_writer.h"

#include <algorithm>
#include <cstdio>

#include "app/output_paths.h"
#include "app/start_skip.h"
#include "platform/formats/png_encoder.h"
#include "platform/os/report.h"

namespace {

template <typename T>
std::vector<T> Sorted(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

FrameWriter::FrameWriter(const CaptureOptions& options)
    : folder(options.framesFolder), atTimes(Sorted(options.atTimes)), atFrames(Sorted(options.atFrames)) {}

bool FrameWriter::Matches(long frame, const CDemo& demo) {
  lastFrame = frame;
  bool match = false;
  for (long wanted : atFrames) match |= wanted == frame;
  // A loop, since one frame may pass several times: with 1.001 and 1.002 wanted, a frame at 1.010
  // uses up both and gives one picture.
  while (nextTime < atTimes.size() && ReachedTime(demo, atTimes[nextTime])) {
    ++nextTime;
    match = true;
  }
  return match;
}

bool WriteOpaquePng(const std::string& path, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height,
                    std::vector<uint8_t>& rgb) {
  // Widened to size_t before multiplying, so the product is not cut to 32 bits.
  const size_t pixels = size_t{width} * height;
  rgb.resize(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
  if (formats::WritePngFile(path, rgb.data(), width, height, formats::PngChannels::Rgb)) {
    std::fprintf(stderr, "wrote %s\n", path.c_str());
    return true;
  }
  os::Report("cannot write " + path + (DiskFull(path) ? ": the disk is full" : ""));
  return false;
}

bool FrameWriter::Write(long frame, float time, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
  char name[64];
  // Zero padding keeps names in frame order: frame 42 at 1.5 s becomes /frame000042_t001.500.png.
  std::snprintf(name, sizeof name, "/frame%06ld_t%07.3f.png", frame, time);
  return WriteOpaquePng(folder + name, rgba, width, height, rgb);
}

bool FrameWriter::AllWritten(long frame) const {
  if (nextTime < atTimes.size()) return false;
  for (long wanted : atFrames) {
    if (wanted > frame) return false;
  }
  return true;
}

std::string FrameWriter::FirstMissed() const {
  char text[64];
  if (nextTime < atTimes.size()) {
    std::snprintf(text, sizeof text, "--at %g", atTimes[nextTime]);
  } else {
    // The first number above the last frame seen: with 10 and 400 wanted and a run ending at 250,
    // this is 400.
    const auto missed = std::upper_bound(atFrames.begin(), atFrames.end(), lastFrame);
    std::snprintf(text, sizeof text, "--at-frame %ld", missed == atFrames.end() ? lastFrame + 1 : *missed);
  }
  return text;
}
