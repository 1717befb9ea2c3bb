#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/pipe_writer.h"
#include "app/yuv420_conversion.h"
#include "platform/os/child_process.h"

// Frames go to ffmpeg raw through a pipe, written by a thread of their own;
// both run at the lowest priority, in the gaps the rasteriser leaves.
// That thread also converts them to yuv420p planes, what the encoder encodes
// (so it converts nothing), while the next frames draw: 1.5 bytes a pixel
// through the pipe instead of 4. The video says which matrix made them
// (BT.709 for HD, BT.601 below) in its colour tags. Even sizes only: odd
// ones have no whole chroma samples, and the encoder refuses them. The
// soundtrack is muxed afterwards, because only the run tells at which
// frame the music starts.
class VideoWriter {
 public:
  VideoWriter(std::string path, uint32_t width, uint32_t height, int fps, const VideoEncoding& encoding);
  // Stops the encoder if it still runs and removes the parts made on the way.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Starts the encoder; false, said why, when it cannot run.
  bool Start();

  // A buffer to read the next frame into.
  std::vector<uint8_t> TakeBuffer() { return pipe->TakeBuffer(); }

  bool Write(std::vector<uint8_t> frame);

  // Says why the encoder stopped taking frames; false.
  bool Failed();

  // Stops the encoder and leaves nothing under the name, after a run that
  // failed half-way.
  void Abandon();

  // Ends the video of `frames` frames and muxes the soundtrack, which
  // starts musicOffset seconds after the video's first frame (before it
  // when negative: the video began part-way); without music the video
  // stays silent. The video keeps every one of its frames: music that ends
  // early leaves the rest silent, music that goes on is cut where the
  // pictures end.
  bool Finish(bool withMusic, double musicOffset, long frames);

 private:
  std::string path;
  std::string videoOnly;
  uint32_t width, height;
  int fps;
  VideoEncoding encoding;
  ColourMatrix matrix;
  std::vector<uint8_t> converted;  // the writer thread's
  std::unique_ptr<os::ChildProcess> encoder;
  std::unique_ptr<PipeWriter> pipe;  // after the encoder: it writes into it
};
