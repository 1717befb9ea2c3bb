#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/resource_ids.h"
#include "platform/audio/output.h"
#include "platform/audio/stream.h"

// The soundtrack, as the sequencer holds it: stream is none when the
// resource is missing or holds nothing playable.
struct MusicStream {
  std::unique_ptr<audio::Stream> stream;
};

// Sound start-up: opens the output. Without a sound device the presentation
// runs silently and the spectrum stays zero.
void InitSound();

// A new record over the MUSIC resource `id`.
MusicStream* OpenMusic(ResourceId id);
// The same over any bytes in memory that outlive the record (tools).
MusicStream* OpenMusicFromMemory(const unsigned char* data, int32_t size);
// All three accept a null record and a record without a stream. After
// CloseMusic the record is gone.
void PlayMusic(MusicStream* music);
void StopMusic(MusicStream* music);
void CloseMusic(MusicStream* music);

// The 512 magnitudes of what is heard now (a full-scale sine centred on a
// band reads about 1.0 there; band k is centred on k * 44100 / 1024 Hz).
// Zero when nothing plays. For the frame loop's thread.
const float* GetSpectrum();

// A run started part-way: from BeginMusicSkip to EndMusicSkip the music
// is neither decoded nor heard, though AdvanceMusicClock still counts;
// EndMusicSkip then seeks a soundtrack started meanwhile to where it would
// stand and plays on from there, its spectrum as if it had played
// throughout.
void BeginMusicSkip();
void EndMusicSkip();
// Ends the skip with nothing played, for a run that stops before its start.
void CancelMusicSkip();

// Fixed-step runs (capture, frames, tests): while one lives no sound device
// is used; the music moves on only by AdvanceMusicClock, so GetSpectrum
// gives the same values at the same clock on every run. Made before
// InitSound, no device is ever opened.
using MusicClock = audio::ClockedOutput;
// The same for the rest of the process, for tools and tests that run on
// the music clock throughout.
void UseMusicClock();
// Advances the output clock by `seconds` (nothing without a music clock,
// except while skipping).
// Call it every frame from start-up on, whether or not music plays: the
// music's position is the clock minus the clock at PlayMusic. `heard`
// (optional) receives the interleaved 44.1 kHz 16-bit stereo samples of
// that span, silence included: what a capture muxes.
void AdvanceMusicClock(double seconds, std::vector<int16_t>* heard = nullptr);
