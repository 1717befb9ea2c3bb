#pragma once
#include <cstdint>
#include <vector>

#include "assets/sync_table.h"

// One presentation frame's view of the music.
struct SyncFrame {
  double musicTime;     // seconds since the music started
  double timelineTime;  // musicTime - offset
  float values[SyncTableSize];
  bool rgbSplitOn;         // an RGB-split switch is alive
  float rgbSplitScale;     // the split's strength: SYNC_RGB_PHASE x the eased switch
  bool wireframeOverlay;   // a wireframe switch is alive
};

// Plays the MP3 through the engine's fixed-step music path, one frame every
// 1/fps s, and records what the frame loop would read. Empty when the bytes
// hold no playable stream.
std::vector<SyncFrame> ComputeSyncSeries(const std::vector<unsigned char>& mp3, double fps, double offset);
