#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/capture.h"
#include "core/demo.h"

// A picture of the back buffer (rgba: width * height pixels, top row first)
// as a PNG, opaque as the screen shows it: the back buffer's alpha is the
// drawing's own business (the letterbox bands of 4:3 have none) and must not
// reach image viewers. rgb is the caller's scratch. False, said why, when it
// cannot be written; nothing is left half-written under the name.
bool WriteOpaquePng(const std::string& path, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height,
                    std::vector<uint8_t>& rgb);

// PNG pictures at chosen frames and timeline times, written as
// WriteOpaquePng writes them.
class FrameWriter {
 public:
  // Times are met in order as the clock runs, so they are kept sorted.
  explicit FrameWriter(const CaptureOptions& options);

  bool Wanted() const { return !folder.empty(); }

  // True when this frame is one asked for; a time is reached by the first
  // frame after loading whose timeline clock has got to it.
  bool Matches(long frame, const CDemo& demo);

  bool Write(long frame, float time, const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height);

  // Frames asked for by time are all behind us, and so are those by number.
  bool AllWritten(long frame) const;

  // After the run: the first of those asked for that was not written, as
  // its option says it ("--at 12.5", "--at-frame 400").
  std::string FirstMissed() const;

 private:
  std::string folder;
  std::vector<double> atTimes;
  std::vector<long> atFrames;
  size_t nextTime = 0;
  long lastFrame = -1;  // the last frame Matches saw
  std::vector<uint8_t> rgb;
};
