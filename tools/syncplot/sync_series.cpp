/*
 * Steps the music clock by one frame length per turn and samples the SYNC values after each step,
 * pairing them with what the timeline has alive at that moment. The split strength carries over
 * from frame to frame, so frames must be computed in order from the start.
 */
#include "sync_series.h"

#include <algorithm>

#include "assets/music.h"
#include "core/timeline.h"
#include "platform/audio/decoder.h"
#include "platform/audio/spectrum_analyser.h"

namespace {

// The switch effects that read the SYNC values while they live.
bool Alive(EffectClassId id, double timelineTime) {
  // Both ends of a row's span count as alive, and one matching row is enough.
  for (int32_t row = 0; row < TimelineRowCount; ++row) {
    const TimelineEntry& entry = Timeline[row];
    if (entry.id == id && timelineTime >= entry.start && timelineTime <= entry.start + entry.duration) return true;
  }
  return false;
}

}  // namespace

std::vector<SyncFrame> ComputeSyncSeries(const std::vector<unsigned char>& mp3, double fps, double offset) {
  std::vector<SyncFrame> frames;
  UseMusicClock();
  InitSound();
  MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  if (!music->stream) {
    CloseMusic(music);
    return frames;
  }
  PlayMusic(music);
  const double dt = 1.0 / fps;
  // Past the last sample, until the spectrum window has emptied.
  const double tail = static_cast<double>(audio::kSpectrumWindow) / audio::kSampleRate + dt;
  double endTime = -1.0;
  float rgbSplitAmount = 0.0f;
  // endTime stays negative until the stream finishes, then sets the last frame to record.
  // Multiplying k by dt avoids adding up rounding errors.
  for (int64_t k = 1; endTime < 0.0 || k * dt <= endTime; ++k) {
    AdvanceMusicClock(dt);
    SyncFrame frame{};
    frame.musicTime = k * dt;
    frame.timelineTime = frame.musicTime - offset;
    for (int32_t i = 0; i < SyncTableSize; ++i) frame.values[i] = GetSyncValue(SyncRow{i});
    // The sequencer's smoothing of the split switch, at this frame rate.
    frame.rgbSplitOn = Alive(EffectClassId::RGBSplit, frame.timelineTime);
    float target = frame.rgbSplitOn ? 1.0f : 0.0f;
    // Moves a fixed share of the remaining distance: at 60 fps 1/30, so 0 becomes 0.033, then
    // 0.066. The cap at 1 prevents overshoot below 2 fps.
    rgbSplitAmount += (target - rgbSplitAmount) * std::min(static_cast<float>(2 * dt), 1.0f);
    frame.rgbSplitScale = frame.values[static_cast<int32_t>(SyncRow::RGBPhase)] * rgbSplitAmount;
    frame.wireframeOverlay = Alive(EffectClassId::Wireframe, frame.timelineTime);
    frames.push_back(frame);
    if (endTime < 0.0 && music->stream->Finished()) endTime = frame.musicTime + tail;
  }
  StopMusic(music);
  CloseMusic(music);
  return frames;
}
