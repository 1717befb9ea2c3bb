#include "app/video_format_check.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/os/child_process.h"

namespace fs = std::filesystem;

namespace {

// The smallest picture the encoder takes, as yuv420p.
constexpr int kSide = 16;
constexpr size_t kFrameBytes = kSide * kSide * 3 / 2;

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

VideoFormat CheckVideoFormat(const std::string& path, std::string& error) {
  const std::string extension = fs::path(path).extension().string();
  const std::string given = "'--capture " + path + "': ";
  if (extension.empty()) {
    error = given + "the name needs an extension that says the video's format, such as .mp4 or .mkv";
    return VideoFormat::Refused;
  }
  PrivateFolder folder;
  // Without a folder to try in, the capture's own last step will tell.
  if (folder.path.empty()) return VideoFormat::Usable;
  std::string why;
  auto encoder = os::ChildProcess::Start({"ffmpeg", "-hide_banner", "-loglevel", "quiet", "-nostdin", "-y", "-f",
                                          "rawvideo", "-pix_fmt", "yuv420p", "-s", std::to_string(kSide) + "x" + std::to_string(kSide), "-i", "pipe:0",
                                          "-frames:v", "1", "-c:v", "libx264", "-preset", "ultrafast",
                                          "file:" + folder.path + "/probe" + extension},
                                         why);
  if (!encoder) {
    error = why + " (the capture needs the ffmpeg program: apt-get install ffmpeg)";
    return VideoFormat::NoEncoder;
  }
  const std::vector<unsigned char> frame(kFrameBytes, 0x80);
  encoder->Write(frame.data(), frame.size());
  if (encoder->Finish() == 0) return VideoFormat::Usable;
  error = given + "ffmpeg cannot write an H.264 video under the extension " + extension +
          " (use .mp4 or .mkv)";
  return VideoFormat::Refused;
}
