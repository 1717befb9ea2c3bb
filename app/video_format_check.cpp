#include "app/video_format_check.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/soundtrack_mux.h"
#include "app/yuv420_conversion.h"
#include "platform/os/child_process.h"

namespace fs = std::filesystem;

namespace {

// A picture the encoder takes, as yuv420p.
constexpr int kSide = 16;
constexpr size_t kFrameBytes = kSide * kSide * 3 / 2;
// Two frames: a container for single pictures takes one, not a video.
constexpr size_t kProbeFrames = 2;
// The soundtrack's first frames, copied in as the capture copies it all.
constexpr uint32_t kMusicBytes = 64 * 1024;

// A folder only this process writes into, removed with what it holds.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string name = std::string(base && *base ? base : "/tmp") + "/kelvane-format-XXXXXX";
    if (mkdtemp(name.data())) path = name;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  std::string path;  // empty when none could be made
};

}  // namespace

VideoFormat CheckVideoFormat(const CaptureOptions& options, std::string& error) {
  const std::string& path = options.videoPath;
  const std::string extension = fs::path(path).extension().string();
  const std::string given = "'--capture " + path + "': ";
  if (extension.empty()) {
    error = given + "the name needs an extension that says the video's format, such as .mp4 or .mkv";
    return VideoFormat::Refused;
  }
  const auto width = static_cast<uint32_t>(options.display.width);
  const auto height = static_cast<uint32_t>(options.display.height);
  if (!ConvertsToYuv420(width, height)) {
    error = given + "a video needs an even width and height (" + std::to_string(width) + "x" +
            std::to_string(height) + " given), such as 1280x720";
    return VideoFormat::Refused;
  }
  PrivateFolder folder;
  // Without a folder to try in, the capture's own last step will tell.
  if (folder.path.empty()) return VideoFormat::Usable;
  // The capture's two steps in small: frames encoded into a video of its
  // own, then that copied with the music into the name.
  const std::string video = AsFfmpegFile(folder.path + "/encoded.part");
  const std::vector<std::string> encode = {"ffmpeg", "-hide_banner", "-loglevel", "quiet", "-nostdin", "-y", "-f",
                                           "rawvideo", "-pix_fmt", "yuv420p", "-s",
                                           std::to_string(kSide) + "x" + std::to_string(kSide), "-i", "pipe:0",
                                           "-c:v", "libx264", "-preset", "ultrafast", "-f", "mp4", video};
  std::vector<std::string> mux = {"ffmpeg", "-hide_banner", "-loglevel", "quiet", "-nostdin", "-y", "-i", video};
  const std::string musicFile = folder.path + "/music.mp3";
  std::string unwritten;  // the capture's own last step will tell
  if (WriteSoundtrackFile(musicFile, unwritten, kMusicBytes)) {
    mux.insert(mux.end(), {"-f", "mp3", "-i", AsFfmpegFile(musicFile), "-map", "0:v", "-map", "1:a", "-t", "0.1"});
    const std::vector<std::string> codec = SoundtrackCodec(options.encoding.keepMp3);
    mux.insert(mux.end(), codec.begin(), codec.end());
  }
  mux.insert(mux.end(), {"-c:v", "copy", "-movflags", "+faststart", AsFfmpegFile(folder.path + "/probe" + extension)});
  std::string why;
  auto encoder = os::ChildProcess::Start(encode, why);
  if (!encoder) {
    error = why + " (the capture needs the ffmpeg program: apt-get install ffmpeg)";
    return VideoFormat::NoEncoder;
  }
  const std::vector<unsigned char> frames(kProbeFrames * kFrameBytes, 0x80);
  encoder->Write(frames.data(), frames.size());
  const bool encoded = encoder->Finish() == 0;
  auto muxer = encoded ? os::ChildProcess::Start(mux, why) : nullptr;
  // An encoder that cannot encode is not the name's fault: the run says so.
  if (!encoded || !muxer || muxer->Finish() == 0) return VideoFormat::Usable;
  error = given + "ffmpeg cannot write an H.264 video with " + (options.encoding.keepMp3 ? "MP3" : "AAC") +
          " sound under the extension " + extension +
          " (use .mp4 or .mkv)";
  return VideoFormat::Refused;
}
