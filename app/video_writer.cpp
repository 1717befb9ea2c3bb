#include "app/video_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "app/output_paths.h"
#include "app/yuv420_conversion.h"
#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "platform/os/report.h"

namespace {

// ffmpeg reads a name starting with "-" as an option and one with a colon as
// a protocol (pipe:, tee:, ...); its file protocol makes any name a file.
std::string AsFile(const std::string& path) { return "file:" + path; }

}  // namespace

VideoWriter::VideoWriter(std::string path, uint32_t width, uint32_t height, int fps)
    : path(std::move(path)), videoOnly(this->path + ".video.part"), width(width), height(height), fps(fps),
      convert(ConvertsToYuv420(width, height)) {}

VideoWriter::~VideoWriter() {
  pipe.reset();
  encoder.reset();
  std::remove(videoOnly.c_str());
  std::remove(music.c_str());
}

bool VideoWriter::Start() {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::string error;
  encoder = os::ChildProcess::Start({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                     "rawvideo", "-pix_fmt", convert ? "yuv420p" : "rgba", "-s", size, "-r",
                                     std::to_string(fps), "-i", "pipe:0", "-c:v", "libx264", "-preset", "veryfast",
                                     "-crf", "18", "-pix_fmt", "yuv420p", "-f", "mp4", AsFile(videoOnly)},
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
  std::vector<std::string> mux = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                  "-i",     AsFile(videoOnly)};
  uint32_t musicSize = 0;
  const void* musicBytes =
      withMusic ? LoadRawResource(IdNumber(ResourceId::Soundtrack), "MUSIC", &musicSize) : nullptr;
  if (musicBytes) {
    if (!WriteMusic(musicBytes, musicSize)) return false;
    char offset[32];
    std::snprintf(offset, sizeof offset, "%.6f", std::fabs(musicOffset));
    char length[32];
    std::snprintf(length, sizeof length, "%.6f", static_cast<double>(frames) / fps);
    // A later start shifts the music; an earlier one cuts its beginning.
    mux.insert(mux.end(), {musicOffset >= 0 ? "-itsoffset" : "-ss", offset, "-f", "mp3", "-i", AsFile(music),
                           "-map", "0:v", "-map", "1:a", "-t", length});
  }
  mux.insert(mux.end(), {"-c", "copy", "-movflags", "+faststart", AsFile(path)});
  std::string error;
  auto muxer = os::ChildProcess::Start(mux, error);
  if (!muxer) {
    os::Report(error);
    return false;
  }
  code = muxer->Finish();
  if (code != 0) {
    os::Report("ffmpeg could not write " + path + " (exit code " + std::to_string(code) + ")");
    std::remove(path.c_str());  // a half-written video must not pass for a finished one
  }
  return code == 0;
}

bool VideoWriter::WriteMusic(const void* bytes, uint32_t size) {
  music = path + ".music.part";
  FILE* file = std::fopen(music.c_str(), "wb");
  bool written = file && std::fwrite(bytes, 1, size, file) == size;
  if (file && std::fclose(file) != 0) written = false;
  if (!written) os::Report("cannot write " + music + ": " + std::strerror(errno));
  return written;
}
