#pragma once
#include <cstdint>
#include <vector>

namespace audio {

class Stream;

// The one sound output of the process. It plays at most one stream at a
// time, 44.1 kHz 16-bit stereo, and remembers what it played so that the
// spectrum is that of what the listener hears.

// Opens the sound device; from then on it plays the current stream, or
// silence. False when there is no device (or in clock mode): nothing is
// heard and the spectrum stays zero. Once open, opening again does nothing.
bool OpenOutput();

// Fixed-step runs: while one lives the output has no device and moves on
// only when AdvanceClock is called, decoding on the caller's thread, so
// every run hears (and analyses) exactly the same samples at the same
// clock. Once it is gone the output plays on the device again, from the
// next OpenOutput. One at a time.
class ClockedOutput {
 public:
  ClockedOutput();
  ~ClockedOutput();
  ClockedOutput(const ClockedOutput&) = delete;
  ClockedOutput& operator=(const ClockedOutput&) = delete;
};
// Moves the clock on by `seconds` (the output's position is the clock
// rounded to the sample). When `heard` is given, the interleaved stereo
// samples produced meanwhile (silence where no stream plays) are appended
// to it: exactly what a listener would have heard, for muxing; nothing
// while skipping.
void AdvanceClock(double seconds, std::vector<int16_t>* heard = nullptr);

// A paused run: the device stops playing and the spectrum holds what was
// heard last; unpaused, the stream plays on from where it stopped. Nothing
// without a device.
void PauseOutput(bool paused);

// Starting part-way, as a run brought to a later moment without playing
// what lies before it. From BeginSkip to EndSkip nothing is decoded or
// heard, yet the clock counts on (AdvanceClock moves it in both modes),
// and a stream made playing is only noted with the position at which it
// would have started.
void BeginSkip();
// Moves the stream noted during the skip to where it would stand had it
// played all along, by a seek, and plays it from there. On a clock the
// samples just before that point are decoded into the history as well, so
// the spectrum is at once that of a run that played throughout.
void EndSkip();
// Ends a skip without playing anything: the run stops before its start.
void CancelSkip();

// The kSpectrumBands magnitudes (see spectrum_analyser.h for the scaling)
// of the kSpectrumWindow samples that end where the listener is now. For
// one thread (the frame loop); the pointer stays valid and is refreshed by
// the next call.
const float* HeardSpectrum();
// The output's own clock: the sample (counted from the first the output
// produced) at which the spectrum HeardSpectrum last gave ends.
int64_t HeardSpectrumEnd();

// The stream's side of Stream::Play and Stream::Stop.
void StartPlaying(Stream* stream);
void StopPlaying(Stream* stream);

}  // namespace audio
