#include "app/video_writer.h"

#include <cstdio>
#include <span>

#include "app/output_paths.h"
#include "app/soundtrack_mux.h"
#include "app/yuv420_conversion.h"
#include "platform/os/report.h"

VideoWriter::VideoWriter(std::string path, uint32_t width, uint32_t height, int fps)
    : path(std::move(path)), videoOnly(this->path + ".video.part"), width(width), height(height), fps(fps),
      convert(ConvertsToYuv420(width, height)) {}

VideoWriter::~VideoWriter() {
  pipe.reset();
  encoder.reset();
  std::remove(videoOnly.c_str());
}

bool VideoWriter::Start() {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::string error;
  encoder = os::ChildProcess::Start({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                     "rawvideo", "-pix_fmt", convert ? "yuv420p" : "rgba", "-s", size, "-r",
                                     std::to_string(fps), "-i", "pipe:0", "-c:v", "libx264", "-preset", "veryfast",
                                     "-crf", "18", "-pix_fmt", "yuv420p", "-f", "mp4", AsFfmpegFile(videoOnly)},
                                    error, os::ChildProcess::Priority::Background);
  if (!encoder) os::Report(error + " (the capture needs the ffmpeg program: apt-get install ffmpeg)");
  PipeWriter::Prepare prepare;
  if (convert) {
    prepare = [this](const std::vector<uint8_t>& rgba) {
      converted.resize(Yuv420Size(width, height));
      ConvertToYuv420(rgba.data(), width, height, converted.data());
      return std::span<const uint8_t>(converted);
    };
  }
  if (encoder) pipe = std::make_unique<PipeWriter>(*encoder, std::move(prepare));
  return encoder != nullptr;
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
  return MuxSoundtrack(videoOnly, path, withMusic, musicOffset, static_cast<double>(frames) / fps);
}
