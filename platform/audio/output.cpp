#include "platform/audio/output.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/audio/decoder.h"
#include "platform/audio/sample_history.h"
#include "platform/audio/spectrum_analyser.h"
#include "platform/audio/stream.h"
#include "platform/os/quiet_stderr.h"
#include "platform/os/report.h"

namespace audio {

namespace {

// Decoding happens in the device callback itself. mpg123 reading from
// memory never waits and runs at several hundred times real time, so a
// 2048-frame buffer (46 ms of sound) costs it about a tenth of a
// millisecond: the callback is back long before the device runs dry, on
// any core. A decode-ahead thread would add a second buffer and its
// latency without removing any risk. The frame loop never decodes, except
// in clock mode, where nothing plays in real time.
constexpr int32_t kDeviceBufferFrames = 2048;
constexpr int32_t kClockChunkFrames = 4096;
// What a skip decodes before the point it lands on: the spectrum's window.
constexpr int32_t kRefillFrames = kSpectrumWindow;

int64_t SteadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

class Output {
 public:
  ~Output() { CloseDevice(); }

  bool Open() {
    if (device || clocked) return device != 0;
    if (!OpenDevice()) {
      os::Report("no sound device: the presentation plays silently");
      return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  // Every driver SDL tries says on stderr why it failed; our one line above
  // says what it means.
  bool OpenDevice() {
    const os::QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = Feed;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!device) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL asks for a buffer when the device has about one buffer left to
    // play, so what a callback writes starts to be heard one buffer after
    // the callback began. Whatever a sound server adds beyond that is not
    // visible through SDL.
    latencyFrames = obtained.samples;
    return true;
  }

  void UseClock(bool on) {
    CloseDevice();
    clocked = on;
    // The clock goes on from what the device played.
    clockSeconds = static_cast<double>(produced) / kSampleRate;
  }

  void AdvanceClock(double seconds, std::vector<int16_t>* heard) {
    if (!clocked && !skipping) return;
    clockSeconds += seconds;
    int64_t target = std::llround(clockSeconds * kSampleRate);
    if (skipping) {
      skipPosition = target;
      return;
    }
    std::array<int16_t, kClockChunkFrames * kChannels> chunk;
    while (produced < target) {
      int32_t frames = static_cast<int32_t>(std::min<int64_t>(target - produced, kClockChunkFrames));
      Produce(chunk.data(), frames);
      if (heard) heard->insert(heard->end(), chunk.data(), chunk.data() + frames * kChannels);
    }
    // On a clock the listener is exactly where the output is.
    history.SetHeard(produced, 0, 0);
  }

  const float* HeardSpectrum() {
    int64_t position = history.HeardPosition(SteadyNs());
    if (position != spectrumPosition) {
      std::array<float, kSpectrumWindow> window;
      // A copy that was overwritten while it was taken (the frame loop
      // stalled for most of a second) is dropped; the last spectrum stays.
      if (history.Copy(position - kSpectrumWindow, kSpectrumWindow, window.data())) {
        analyser.Compute(window.data(), spectrum.data());
        spectrumPosition = position;
      }
    }
    return spectrum.data();
  }

  int64_t HeardSpectrumEnd() const { return spectrumPosition; }

  void Pause(bool paused) {
    if (!device) return;
    SDL_PauseAudioDevice(device, paused ? 1 : 0);
    // No callback runs from here until the device plays again, and the
    // listener stays where the music stopped, so the spectrum holds still.
    if (paused) history.SetHeard(history.HeardPosition(SteadyNs()), 0, 0);
  }

  void BeginSkip() {
    skipping = true;
    skipPosition = std::llround(clockSeconds * kSampleRate);
    skippedStream = nullptr;
  }

  void EndSkip() {
    if (!skipping) return;
    skipping = false;
    Stream* stream = skippedStream;
    skippedStream = nullptr;
    const int64_t played = stream ? skipPosition - skippedStart : 0;
    if (!clocked) {
      if (stream) {
        stream->Seek(played);
        SetPlaying(stream);
      }
      return;
    }
    // What a run that played throughout has in its history at this point:
    // silence, then the stream's last samples before it.
    const int64_t refill = std::min<int64_t>(played, kRefillFrames);
    history.Restart(skipPosition - refill);
    produced = skipPosition - refill;
    if (stream) {
      stream->Seek(played - refill);
      playing = stream;
    }
    std::array<int16_t, kRefillFrames * kChannels> chunk;
    Produce(chunk.data(), static_cast<int32_t>(refill));
    history.SetHeard(produced, 0, 0);
  }

  void CancelSkip() {
    skipping = false;
    skippedStream = nullptr;
  }

  void SetPlaying(Stream* stream) {
    if (skipping) {
      skippedStream = stream;
      skippedStart = skipPosition;
      return;
    }
    Lock();
    playing = stream;
    Unlock();
  }

  void StopPlaying(Stream* stream) {
    if (skipping && skippedStream == stream) skippedStream = nullptr;
    Lock();
    if (playing == stream) playing = nullptr;
    Unlock();
  }

 private:
  static void SDLCALL Feed(void* self, Uint8* bytes, int length) {
    auto& output = *static_cast<Output*>(self);
    int64_t now = SteadyNs();
    int32_t frames = length / (kChannels * static_cast<int32_t>(sizeof(int16_t)));
    int64_t first = output.produced;
    output.Produce(reinterpret_cast<int16_t*>(bytes), frames);
    // As this callback began, the listener was one device buffer behind
    // what it writes; from there the heard position moves on with the
    // clock, until the next callback, at most by this buffer's length.
    output.history.SetHeard(first - output.latencyFrames, now, frames);
  }

  // Fills the next frames from the playing stream, silence after it, and
  // remembers them.
  void Produce(int16_t* stereo, int32_t frames) {
    int32_t filled = playing ? playing->Read(stereo, frames) : 0;
    std::fill(stereo + filled * kChannels, stereo + frames * kChannels, int16_t{0});
    history.Append(stereo, frames);
    produced += frames;
  }

  // Changes of the playing stream wait for a running callback to finish.
  void Lock() {
    if (device) SDL_LockAudioDevice(device);
  }
  void Unlock() {
    if (device) SDL_UnlockAudioDevice(device);
  }

  void CloseDevice() {
    if (!device) return;
    SDL_CloseAudioDevice(device);  // waits for the callback thread to end
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SDL_AudioDeviceID device = 0;
  bool clocked = false;
  int64_t latencyFrames = 0;
  Stream* playing = nullptr;  // with a device, changed only under its lock
  int64_t produced = 0;       // frames produced so far, by whoever produces
  double clockSeconds = 0.0;  // on a clock, and while skipping
  bool skipping = false;
  int64_t skipPosition = 0;  // where the output would stand, while skipping
  Stream* skippedStream = nullptr;  // made playing during the skip...
  int64_t skippedStart = 0;         // ...at this position
  SampleHistory history;
  SpectrumAnalyser analyser;
  int64_t spectrumPosition = -1;
  std::array<float, kSpectrumBands> spectrum{};
};

Output& TheOutput() {
  static Output output;
  return output;
}

}  // namespace

bool OpenOutput() { return TheOutput().Open(); }
ClockedOutput::ClockedOutput() { TheOutput().UseClock(true); }
ClockedOutput::~ClockedOutput() { TheOutput().UseClock(false); }
void AdvanceClock(double seconds, std::vector<int16_t>* heard) { TheOutput().AdvanceClock(seconds, heard); }
const float* HeardSpectrum() { return TheOutput().HeardSpectrum(); }
int64_t HeardSpectrumEnd() { return TheOutput().HeardSpectrumEnd(); }
void PauseOutput(bool paused) { TheOutput().Pause(paused); }
void BeginSkip() { TheOutput().BeginSkip(); }
void EndSkip() { TheOutput().EndSkip(); }
void CancelSkip() { TheOutput().CancelSkip(); }
void StartPlaying(Stream* stream) { TheOutput().SetPlaying(stream); }
void StopPlaying(Stream* stream) { TheOutput().StopPlaying(stream); }

}  // namespace audio
