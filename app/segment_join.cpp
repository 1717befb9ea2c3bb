#include "app/segment_join.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/run_frames.h"
#include "app/soundtrack_mux.h"
#include "app/work_folder.h"
#include "assets/music.h"
#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "effects/loading.h"
#include "platform/os/child_process.h"
#include "platform/os/report.h"

namespace fs = std::filesystem;

namespace {

bool RunFfmpeg(const std::vector<std::string>& arguments, const std::string& what) {
  std::string error;
  auto ffmpeg = os::ChildProcess::Start(arguments, error);
  if (!ffmpeg) {
    os::Report(error + " (joining needs the ffmpeg program: apt-get install ffmpeg)");
    return false;
  }
  const int code = ffmpeg->Finish();
  if (code != 0) os::Report("ffmpeg could not " + what + " (exit code " + std::to_string(code) + ")");
  return code == 0;
}

// The pictures in a video, as ffprobe counts its packets; -1 when it cannot.
long CountFrames(const std::string& video) {
  std::string error;
  os::ChildProcess::Setup setup;
  setup.readOutput = true;
  auto probe = os::ChildProcess::Start({"ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0",
                                        "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0",
                                        AsFfmpegFile(video)},
                                       error, setup);
  if (!probe) {
    os::Report(error);
    return -1;
  }
  const std::string count = probe->ReadOutput();
  if (probe->Finish() != 0) return -1;
  char* end = nullptr;
  const long frames = std::strtol(count.c_str(), &end, 10);
  return end != count.c_str() && frames > 0 ? frames : -1;
}

// The concat demuxer's list: one quoted absolute path a line, a quote in a
// name closed, escaped and reopened, and each part's length as its frames
// make it: taken from the parts' containers, rounded there, the joins
// would drift half a millisecond each. A line break in a name would start
// a directive of its own, so such a name is refused.
bool WriteList(const std::vector<std::string>& parts, int fps, const std::string& list) {
  std::ofstream out(list);
  for (const std::string& part : parts) {
    if (part.find_first_of("\r\n") != std::string::npos) {
      os::Report("cannot join " + part + ": its name holds a line break");
      return false;
    }
    const long frames = CountFrames(part);
    if (frames < 0) {
      os::Report("cannot join " + part + ": ffprobe finds no pictures in it");
      return false;
    }
    std::string quoted;
    for (char c : fs::absolute(part).string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    char duration[64];
    std::snprintf(duration, sizeof duration, "%.6f", static_cast<double>(frames) / fps);
    out << "file '" << quoted << "'\nduration " << duration << "\n";
  }
  out.close();
  if (!out) os::Report("cannot write " + list);
  return static_cast<bool>(out);
}

// As the run itself finds: the soundtrack there holds something playable.
// Checked without a word: the segments have said what is wrong with it.
bool SoundtrackPlays() {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(ResourceId::Soundtrack), "MUSIC", &size);
  if (!bytes) return false;
  MusicStream* music = OpenMusicFromMemory(static_cast<const unsigned char*>(bytes), static_cast<int32_t>(size));
  const bool plays = music->stream != nullptr;
  CloseMusic(music);
  return plays;
}

}  // namespace

bool JoinSegments(const std::vector<std::string>& parts, const CaptureOptions& options, const PlayOptions& play,
                  const std::string& work) {
  const std::string list = work + "/parts.txt";
  const std::string joined = work + "/joined.mp4";
  if (!WriteList(parts, options.fps, list) ||
      !RunFfmpeg({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "concat", "-safe", "0", "-i",
                  AsFfmpegFile(list), "-c", "copy", "-f", "mp4", AsFfmpegFile(joined)},
                 "join the segments")) {
    return false;
  }
  const long frames = CountFrames(joined);
  if (frames < 0) {
    os::Report("cannot count the frames of the joined segments");
    return false;
  }
  // Every run starts the music in the same frame, wherever it starts
  // drawing; a video begun with --start begins that many frames later.
  const int fps = options.fps;
  const double videoStart = play.start ? static_cast<double>(FirstFrameAt(*play.start, fps)) / fps : 0.0;
  const double musicStart = static_cast<double>(PreloadFrames()) / fps;
  const bool withMusic = !options.noAudio && SoundtrackPlays();
  return MuxSoundtrack(joined, options.videoPath, withMusic, musicStart - videoStart,
                       static_cast<double>(frames) / fps, options.encoding.keepMp3);
}

int JoinSegmentFiles(const CaptureOptions& options, const PlayOptions& play) {
  std::string error;
  const std::unique_ptr<WorkFolder> work = WorkFolder::Beside(options.videoPath, error);
  if (!work) {
    os::Report(error);
    return 1;
  }
  for (const std::string& part : options.joinParts) {
    if (!fs::is_regular_file(part)) {
      os::Report("cannot join " + part + ": no such file");
      return 1;
    }
  }
  return JoinSegments(options.joinParts, options, play, work->Path()) ? 0 : 1;
}
