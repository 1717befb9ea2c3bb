#include "app/video_writer.h"

#include <cstdio>
#include <span>

#include "app/output_paths.h"
#include "app/soundtrack_mux.h"
#include "app/yuv420_conversion.h"
#include "platform/os/report.h"

namespace {

// ffmpeg's names of the matrix, for the tags.
const char* MatrixName(ColourMatrix matrix) { return matrix == ColourMatrix::Bt709 ? "bt709" : "smpte170m"; }

}  // namespace

VideoWriter::VideoWriter(std::string path, uint32_t width, uint32_t height, int fps, const VideoEncoding& encoding)
    : path(std::move(path)), videoOnly(this->path + ".video.part"), width(width), height(height), fps(fps),
      encoding(encoding), matrix(MatrixForSize(width, height)) {}

VideoWriter::~VideoWriter() {
  pipe.reset();
  encoder.reset();
  std::remove(videoOnly.c_str());
}

bool VideoWriter::Start() {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::string error;
  // The tags say what the planes hold, so a player converts them back with
  // the matrix they were made with: the pictures are sRGB, whose primaries
  // and (near enough) transfer are BT.709's whatever the matrix, in
  // limited range. libx264 writes them into the stream's VUI as well as
  // the container.
  encoder = os::ChildProcess::Start(
      {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p",
       "-s", size, "-r", std::to_string(fps), "-i", "pipe:0", "-c:v", "libx264", "-preset", encoding.speed, "-crf",
       std::to_string(encoding.crf), "-pix_fmt", "yuv420p", "-colorspace", MatrixName(matrix), "-color_primaries",
       "bt709", "-color_trc", "bt709", "-color_range", "tv", "-f", "mp4", AsFfmpegFile(videoOnly)},
      error, os::ChildProcess::Priority::Background);
  if (!encoder) {
    os::Report(error + " (the capture needs the ffmpeg program: apt-get install ffmpeg)");
    return false;
  }
  pipe = std::make_unique<PipeWriter>(*encoder, [this](const std::vector<uint8_t>& rgba) {
    converted.resize(Yuv420Size(width, height));
    ConvertToYuv420(rgba.data(), width, height, matrix, converted.data());
    return std::span<const uint8_t>(converted);
  });
  return true;
}

bool VideoWriter::Write(std::vector<uint8_t> frame) {
  if (pipe->Push(std::move(frame))) return true;
  return Failed();
}

bool VideoWriter::Failed() {
  // The folder was checked before the first frame, so what is left is
  // mostly the disk filling up on the way.
  if (DiskFull(videoOnly)) {
    os::Report("the disk holding " + path + " is full");
  } else {
    os::Report("ffmpeg stopped taking frames (see its message above)");
  }
  return false;
}

void VideoWriter::Abandon() {
  pipe.reset();
  encoder.reset();
  std::remove(path.c_str());
}

bool VideoWriter::Finish(bool withMusic, double musicOffset, long frames) {
  const bool written = pipe->Drain();
  pipe.reset();
  if (!written) {
    Failed();
    encoder.reset();
    return false;
  }
  int code = encoder->Finish();
  encoder.reset();
  if (code != 0) {
    os::Report("ffmpeg could not encode the video (exit code " + std::to_string(code) + ")");
    return false;
  }
  return MuxSoundtrack(videoOnly, path, withMusic, musicOffset, static_cast<double>(frames) / fps, encoding.keepMp3);
}
