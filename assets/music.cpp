/*
 * Opens the soundtrack as a stream over bytes in memory and passes playback, skip and clock calls
 * on to the audio output. OpenMusic fetches the resource, opens the stream through the memory file
 * callbacks and reports what went wrong. A failure still gives a record, only without a stream,
 * which the play, stop and close functions accept.
 */
#include "assets/music.h"

#include <climits>
#include <string>

#include "assets/memory_file.h"
#include "assets/raw_resource.h"
#include "platform/audio/output.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"

namespace {

const audio::FileCallbacks memoryFileCallbacks = {
    MemoryFileOpen, MemoryFileClose, MemoryFileRead, MemoryFileSeek, MemoryFileTell,
};

}  // namespace

void InitSound() { audio::OpenOutput(); }

namespace {

MusicStream* OpenStream(const unsigned char* data, int32_t size, std::string* why) {
  auto* music = new MusicStream;
  // Must be set before Stream::Open, whose open callback copies it into the memory file.
  currentMusicData = {data, size};
  // The name only travels to the open callback, which reads the current
  // music data instead.
  music->stream = audio::Stream::Open(memoryFileCallbacks, reinterpret_cast<const char*>(data), why);
  return music;
}

}  // namespace

MusicStream* OpenMusic(ResourceId id) {
  uint32_t size = 0;
  std::string problem;
  const void* data = LoadRawResource(IdNumber(id), "MUSIC", &size, &problem);
  // The memory file counts in 32-bit signed bytes.
  int32_t limited = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
  std::string why;
  MusicStream* music = OpenStream(static_cast<const unsigned char*>(data), limited, &why);
  const char* file = os::ResourceFileName(IdNumber(id), "MUSIC");
  // Without a file name the message uses the id, as in "resource 7".
  const std::string name = file ? file : "resource " + std::to_string(IdNumber(id));
  if (!music->stream) {
    // With bytes at hand the stream's reason is given; without them the loader's problem, or "no
    // such resource" when it named none.
    os::Report("cannot play the soundtrack " + name + ": " + (data ? why : problem.empty() ? "no such resource" : problem) +
               "; the presentation goes on without music");
  } else if (!music->stream->Damage().empty()) {
    os::Report("the soundtrack " + name + " is damaged: " + music->stream->Damage() +
               "; the music stops there");
  }
  return music;
}

// No reason is asked for and nothing is reported, so a missing stream is the caller's only sign of
// failure.
MusicStream* OpenMusicFromMemory(const unsigned char* data, int32_t size) { return OpenStream(data, size, nullptr); }

void PlayMusic(MusicStream* music) {
  if (music && music->stream) music->stream->Play();
}

void StopMusic(MusicStream* music) {
  if (music && music->stream) music->stream->Stop();
}

void CloseMusic(MusicStream* music) {
  if (!music) return;
  music->stream.reset();  // closes the stream and its memory file
  delete music;
}

const float* GetSpectrum() { return audio::HeardSpectrum(); }

void BeginMusicSkip() { audio::BeginSkip(); }

void EndMusicSkip() { audio::EndSkip(); }

void CancelMusicSkip() { audio::CancelSkip(); }

// A function-local static is built on the first call and lives until the process exits; further
// calls change nothing.
void UseMusicClock() { static MusicClock forGood; }

void AdvanceMusicClock(double seconds, std::vector<int16_t>* heard) { audio::AdvanceClock(seconds, heard); }
