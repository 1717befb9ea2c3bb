#include "app/soundtrack_mux.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "platform/os/child_process.h"
#include "platform/os/report.h"

namespace {

// A file removed when it goes.
struct PartFile {
  ~PartFile() { std::remove(path.c_str()); }
  const std::string path;
};

// Video sites take AAC; at this rate the MP3 is made AAC with next to
// nothing lost.
constexpr const char* kAacBitrate = "256k";

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

}  // namespace

std::string AsFfmpegFile(const std::string& path) { return "file:" + path; }

bool WriteSoundtrackFile(const std::string& path, std::string& why, uint32_t largest) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(ResourceId::Soundtrack), "MUSIC", &size);
  if (!bytes) return false;
  size = std::min(size, largest);
  FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(bytes, 1, size, file) == size;
  if (file && std::fclose(file) != 0) written = false;
  if (!written) why = "cannot write " + path + ": " + std::strerror(errno);
  return written;
}

std::vector<std::string> SoundtrackCodec(bool keepMp3) {
  if (keepMp3) return {"-c:a", "copy"};
  return {"-c:a", "aac", "-b:a", kAacBitrate};
}

bool MuxSoundtrack(const std::string& video, const std::string& path, bool withMusic, double musicOffset,
                   double seconds, bool keepMp3) {
  std::vector<std::string> mux = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                  "-i",     AsFfmpegFile(video)};
  const PartFile music{path + ".music.part"};
  std::string why;
  const bool withSoundtrack = withMusic && WriteSoundtrackFile(music.path, why);
  if (!why.empty()) {
    os::Report(why);
    return false;
  }
  if (withSoundtrack) {
    // A later start shifts the music; an earlier one cuts its beginning.
    mux.insert(mux.end(), {musicOffset >= 0 ? "-itsoffset" : "-ss", Seconds(std::fabs(musicOffset)), "-f", "mp3",
                           "-i", AsFfmpegFile(music.path), "-map", "0:v", "-map", "1:a", "-t", Seconds(seconds)});
  }
  // The pictures are copied as encoded; only the sound may be made anew.
  mux.insert(mux.end(), {"-c:v", "copy"});
  if (withSoundtrack) {
    const std::vector<std::string> codec = SoundtrackCodec(keepMp3);
    mux.insert(mux.end(), codec.begin(), codec.end());
  }
  mux.insert(mux.end(), {"-movflags", "+faststart", AsFfmpegFile(path)});
  std::string error;
  auto muxer = os::ChildProcess::Start(mux, error);
  if (!muxer) {
    os::Report(error);
    return false;
  }
  const int code = muxer->Finish();
  if (code != 0) {
    os::Report("ffmpeg could not write " + path + " (exit code " + std::to_string(code) + ")");
    std::remove(path.c_str());  // a half-written video must not pass for a finished one
  }
  return code == 0;
}
